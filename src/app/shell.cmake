# The controller lifecycle helpers (debounce, change events, form state) and
# the shell: start-up decisions, main layout and its page table. Included
# from this folder's CMakeLists.txt.
add_library(sorvanta_app_lifecycle STATIC
  debounce.cc
  form_state.h
  sync_events.cc
)
sorvanta_warnings(sorvanta_app_lifecycle)
target_include_directories(sorvanta_app_lifecycle PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_app_lifecycle
  PUBLIC Qt6::Core QCoro6::Core sorvanta_app_core sorvanta_lan_config)

add_library(sorvanta_shell STATIC
  data_wiring.cc
  shell_controller.cc
  shell_pages.cc
  startup_controller.cc
)
sorvanta_warnings(sorvanta_shell)
target_include_directories(sorvanta_shell PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_shell
  PUBLIC Qt6::Core QCoro6::Core sorvanta_app_lifecycle sorvanta_staff_pages sorvanta_ui_core sorvanta_data)

