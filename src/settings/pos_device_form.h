// POSDeviceForm: the state of the terminal dialog, for a new terminal or
// the one being edited: its name field, its active switch and the saving flag.
// The name's message appears only after a submit has validated it.
#ifndef SORVANTA_SETTINGS_POS_DEVICE_FORM_H_
#define SORVANTA_SETTINGS_POS_DEVICE_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class POSDevicesController;

class POSDeviceForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the terminals controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

 public:
  explicit POSDeviceForm(POSDevicesController* controller, QObject* parent = nullptr);

  // Opens the form on `device` (its name and switch), or for a new terminal
  // (empty name, active) when none.
  void openFor(std::optional<POSDevice> device);

  bool editing() const { return device_.has_value(); }
  FormField* name() const { return name_; }
  bool isActive() const { return isActive_; }
  bool saving() const { return saving_; }

  void setActive(bool active);

  // A name of blanks only is refused with "pos_device.validation.name_required";
  // the message stays until the next submit.
  bool validate() { return name_->validate(); }
  // Validates; saves the trimmed name through the controller; closes the
  // form whether or not the save succeeded. Gives whether it was saved; a
  // failed check keeps the form open and gives false.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  POSDevicesController* controller_;
  FormField* name_;
  std::optional<POSDevice> pending_;
  std::optional<POSDevice> device_;
  bool isActive_ = true;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_POS_DEVICE_FORM_H_
