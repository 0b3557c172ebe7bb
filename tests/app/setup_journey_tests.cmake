# The journeys of a new shop (wizard, restart, a client whose server is
# gone) through the real window. Each journey is its own process on one
# shared HOME, the first start first; they take the HOME's boxes in turn.
# Included from lan_setup_tests.cmake when the UI is built.
sorvanta_add_gtest(
  SOURCES setup_journey_test.cc
  LIBS sorvanta_app_window Qt6::Test
  LABELS ui
  OWN_SUITES SetupJourney)
sorvanta_test_program(program LABELS ui)
qt_add_resources(${program} setup_journey_gallery
  PREFIX /journey
  BASE journey
  FILES journey/PartsGallery.qml)

set(journey_home ${CMAKE_CURRENT_BINARY_DIR}/setup_journey_home)
set(journey_env "QT_QPA_PLATFORM=offscreen;SORVANTA_JOURNEY_HOME=${journey_home}")
foreach(journey
    FirstStartRunsTheWizardAndEndsSignedInAsTheOwner
    ARestartGoesToThePinSignIn
    AClientWhoseServerIsGoneLandsOnTheLanSetupPage)
  add_test(NAME SetupJourney.${journey}
    COMMAND ${program} --gtest_filter=SetupJourney.${journey})
  set_tests_properties(SetupJourney.${journey} PROPERTIES
    LABELS ui
    ENVIRONMENT "${journey_env}"
    RESOURCE_LOCK setup_journey_home)
endforeach()
set_tests_properties(SetupJourney.FirstStartRunsTheWizardAndEndsSignedInAsTheOwner
  PROPERTIES FIXTURES_SETUP setup_journey)
set_tests_properties(SetupJourney.ARestartGoesToThePinSignIn
  SetupJourney.AClientWhoseServerIsGoneLandsOnTheLanSetupPage
  PROPERTIES FIXTURES_REQUIRED setup_journey)
