// POSDeviceForm: the state of the terminal dialog, for a new terminal or
// the one being edited: its name, its active switch and the saving flag.
// The name's message appears only after a submit has validated it.
#ifndef SORVANTA_SETTINGS_POS_DEVICE_FORM_H_
#define SORVANTA_SETTINGS_POS_DEVICE_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class POSDevicesController;

class POSDeviceForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the terminals controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

 public:
  explicit POSDeviceForm(POSDevicesController* controller, QObject* parent = nullptr);

  // Opens the form on `device` (its name and switch), or for a new terminal
  // (empty name, active) when none.
  void openFor(std::optional<POSDevice> device);

  bool editing() const { return device_.has_value(); }
  const QString& name() const { return name_; }
  bool isActive() const { return isActive_; }
  const QString& nameError() const { return nameError_; }
  bool saving() const { return saving_; }

  void setName(const QString& name);
  void setActive(bool active);

  // A name of blanks only is refused with "pos_device.validation.name_required".
  bool validate();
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
  std::optional<POSDevice> pending_;
  std::optional<POSDevice> device_;
  QString name_;
  bool isActive_ = true;
  QString nameError_;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_POS_DEVICE_FORM_H_
