# The LAN setup page: its controller and the search for servers, and, with
# the UI on, its QML in the shell's module (Sorvanta.Shell). Included from
# this folder's CMakeLists.txt after shell.cmake.
add_library(sorvanta_lan_setup STATIC
  lan_setup_controller.cc
  subnet_scan.cc
)
sorvanta_warnings(sorvanta_lan_setup)
target_include_directories(sorvanta_lan_setup PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_lan_setup
  PUBLIC Qt6::Core Qt6::Gui Qt6::Network QCoro6::Core sorvanta_core sorvanta_ui_core
         sorvanta_lan)

if(NOT SORVANTA_WITH_UI)
  return()
endif()

target_sources(sorvanta_shell_ui PRIVATE lan_setup_qml.cc)
target_link_libraries(sorvanta_shell_ui PUBLIC sorvanta_lan_setup)
qt_target_qml_sources(sorvanta_shell_ui
  QML_FILES
    LanModeCard.qml
    LanSetupPage.qml
    ScanPickDialog.qml
)
