// A running subscription to a stream of the Bluetooth library (scan
// results, a device's connection state). Cancelling ends the deliveries;
// destroying cancels too.
#ifndef SORVANTA_PRINTING_DISCOVERY_SUBSCRIPTION_H_
#define SORVANTA_PRINTING_DISCOVERY_SUBSCRIPTION_H_

namespace sorvanta::discovery {

class Subscription {
 public:
  virtual ~Subscription() = default;
  // Ends the deliveries; a second call does nothing.
  virtual void cancel() = 0;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_SUBSCRIPTION_H_
