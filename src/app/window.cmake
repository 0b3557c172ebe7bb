# The root window (QML module Sorvanta.App) and the executable. Included
# from this folder's CMakeLists.txt when the UI is built.
qt_add_library(sorvanta_app_window STATIC
  app_routes.cc
  app_shell.cc
)
sorvanta_warnings(sorvanta_app_window)
target_include_directories(sorvanta_app_window PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_app_window PUBLIC
  Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2
  sorvanta_core sorvanta_ui sorvanta_uiplugin sorvanta_shell_ui
  sorvanta_setup_ui sorvanta_setup_uiplugin)

qt_add_qml_module(sorvanta_app_window
  URI Sorvanta.App
  VERSION 1.0
  OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/Sorvanta/App
  QML_FILES
    Main.qml
    PlaceholderPage.qml
)

qt_add_executable(sorvanta main.cc)
sorvanta_warnings(sorvanta)
target_link_libraries(sorvanta PRIVATE
  sorvanta_app_window sorvanta_app_windowplugin
  sorvanta_shell_ui sorvanta_shell_uiplugin sorvanta_staff_ui sorvanta_staff_uiplugin)
