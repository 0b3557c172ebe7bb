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
  PUBLIC Qt6::Core Qt6::Gui QCoro6::Core sorvanta_core sorvanta_data)

if(NOT SORVANTA_WITH_UI)
  return()
endif()

# The staff pages' QML (module Sorvanta.Staff): the PIN sign-in page, the
# staff table and its dialog.
qt_add_library(sorvanta_staff_ui STATIC)
target_link_libraries(sorvanta_staff_ui PUBLIC Qt6::Qml Qt6::Quick sorvanta_staff_pages)
qt_add_qml_module(sorvanta_staff_ui
  URI Sorvanta.Staff
  VERSION 1.0
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/Sorvanta/Staff
  QML_FILES
    PinLoginPage.qml
    StaffFormDialog.qml
    StaffPage.qml
    StaffRow.qml
)
