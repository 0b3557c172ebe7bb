# Tests of the shell and of the features put together; included from this
# folder's CMakeLists.txt.
sorvanta_add_gtest(NAME shell_tests
  SOURCES
    app_features_test.cc
    shell_controller_test.cc
    startup_controller_test.cc
    used_texts_test.cc
    window_placement_test.cc
  LIBS sorvanta_shell Qt6::Test)
target_compile_definitions(shell_tests PRIVATE SORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

if(NOT SORVANTA_WITH_UI)
  return()
endif()

# The journeys through the real window, on real boxes in a temporary HOME.
sorvanta_add_gtest(NAME shell_journey_tests
  SOURCES
    shell_journey_test.cc
  LIBS
    sorvanta_app_window
    Qt6::Test
  LABELS ui)

# The settings page and its tabs through the real window; starts a private
# print server (packages cups-daemon, cups-client, cups).
sorvanta_add_gtest(NAME settings_journey_tests
  SOURCES
    settings_journey_test.cc
  LIBS
    sorvanta_app_window
    Qt6::Test
    Qt6::Network
  LABELS ui)

# The General and Network tabs: store settings, logo, dark mode, and a
# receipt printed on a TCP printer of the test.
sorvanta_add_gtest(NAME store_settings_journey_tests
  SOURCES
    store_settings_journey_test.cc
  LIBS
    sorvanta_app_window
    Qt6::Test
    Qt6::Network
  LABELS ui)

# The shift screens' journeys: the shifts page, its dialogs, the details
# and the shift report printed on a TCP printer of the test.
sorvanta_add_gtest(NAME shifts_journey_tests
  SOURCES
    shifts_journey_test.cc
  LIBS
    sorvanta_app_window
    Qt6::Test
  LABELS ui)
