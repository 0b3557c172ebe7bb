# The rules of the counter's dialogs (inline item, quantity, payment, cart
# discount) as plain state classes the QML dialogs drive. Included from this
# folder's CMakeLists.txt.
add_library(sorvanta_pos_dialogs STATIC
  cart_discount_form.cc
  inline_item_form.cc
  keypad_field.cc
  payment_form.cc
  quantity_form.cc
)
sorvanta_warnings(sorvanta_pos_dialogs)
target_include_directories(sorvanta_pos_dialogs PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(sorvanta_pos_dialogs
  PUBLIC Qt6::Core QCoro6::Core sorvanta_core sorvanta_ui_core
         sorvanta_data sorvanta_money)
