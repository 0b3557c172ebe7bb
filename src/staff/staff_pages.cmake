# Staff pages: roles and permission keys, the staff list and its dialog, and
# the PIN sign-in. Included from this folder's CMakeLists.txt.
add_library(sorvanta_staff_pages STATIC
  login_controller.cc
  permissions.cc
  staff_controller.cc
  staff_form.cc
)
sorvanta_warnings(sorvanta_staff_pages)
target_include_directories(sorvanta_staff_pages PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_staff_pages
  PUBLIC Qt6::Core Qt6::Gui QCoro6::Core sorvanta_staff sorvanta_app_lifecycle)

