# The reorder grid's geometry and the crop dialog's picture work, and the
# crop dialog's controller. Included from this folder's CMakeLists.txt.
sorvanta_add_gtest(
  SOURCES
    crop_image_test.cc
    reorder_math_test.cc
  LIBS sorvanta_ui_core Qt6::Gui)

if(SORVANTA_WITH_UI)
  sorvanta_add_gtest(
    SOURCES crop_controller_test.cc
    LIBS sorvanta_ui Qt6::Test)
endif()
