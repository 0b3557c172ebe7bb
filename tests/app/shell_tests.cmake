# Tests of the shell and of the features put together; included from this
# folder's CMakeLists.txt.
sorvanta_add_gtest(
  SOURCES
    app_features_test.cc
    shell_controller_test.cc
    startup_controller_test.cc
    used_texts_test.cc
    window_placement_test.cc
  LIBS sorvanta_shell Qt6::Test
  DEFINITIONS SORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

if(NOT SORVANTA_WITH_UI)
  return()
endif()

# The journeys through the real window, on real boxes in a temporary HOME:
# the shell's; the settings page and its tabs (starts a private print
# server: packages cups-daemon, cups-client, cups); the General and Network
# tabs with a receipt printed on a TCP printer of the test; the shift
# screens, their dialogs, the details and the shift report printed on a TCP
# printer of the test; the backup tab (back up, change, restore with a fake
# restart); the catalogue's pages and editors, and the counter's grid after
# them; every page of a new shop at 1024 x 700 and 1366 x 768 in both
# languages and themes.
sorvanta_add_gtest(
  SOURCES
    backup_journey_test.cc
    catalog_journey_test.cc
    layout_journey_test.cc
    settings_journey_test.cc
    shell_journey_test.cc
    shifts_journey_test.cc
    store_settings_journey_test.cc
  LIBS sorvanta_app_window Qt6::Test Qt6::Network
  LABELS ui)
