# The controller lifecycle helpers (debounce, change events, form state) and
# the shell: start-up decisions, main layout and its page table. Included
# from this folder's CMakeLists.txt.
add_library(sorvanta_shell STATIC
  data_wiring.cc
  lan_wiring.cc
  shell_controller.cc
  shell_pages.cc
  startup_controller.cc
)
sorvanta_warnings(sorvanta_shell)
target_include_directories(sorvanta_shell PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_shell
  PUBLIC Qt6::Core QCoro6::Core sorvanta_core sorvanta_staff_pages sorvanta_ui_core sorvanta_data
  sorvanta_lan)

if(NOT SORVANTA_WITH_UI)
  return()
endif()

# The shell's pages (module Sorvanta.Shell): splash, main layout, sidebar,
# and the "coming soon" stand-in; and the QML bridge to their controllers.
qt_add_library(sorvanta_shell_ui STATIC
  shell_qml.cc
)
sorvanta_warnings(sorvanta_shell_ui)
target_include_directories(sorvanta_shell_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_shell_ui PUBLIC
  Qt6::Qml Qt6::Quick Qt6::QuickControls2 sorvanta_shell sorvanta_ui sorvanta_staff_ui)
qt_add_qml_module(sorvanta_shell_ui
  URI Sorvanta.Shell
  VERSION 1.0
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/Sorvanta/Shell
  QML_FILES
    ComingSoonPage.qml
    LanStatusIndicator.qml
    MainLayout.qml
    NavItem.qml
    Sidebar.qml
    SplashPage.qml
)
