# Tests of the counter dialogs' rules; included from this folder's
# CMakeLists.txt.
sorvanta_add_gtest(NAME pos_dialogs_tests
  SOURCES
    cart_discount_form_test.cc
    item_dialogs_test.cc
    payment_form_test.cc
  LIBS sorvanta_pos_dialogs Qt6::Test)
