#include "foundation/usb/enumerator.h"

#include "foundation/usb/config_manager.h"

namespace USB {

void CEnumerator::Enumerate() {
  if (m_devices != nullptr) {
    m_devices->clear();
  }
  CEnumeratorBase::Enumerate();
}

void CEnumerator::AddData(const CEnumeratorData& record) {
  if (m_devices != nullptr) {
    m_devices->push_back(record);
  }
}

void CEnumerator::OnDevice(CIoControl& hub, std::uint32_t port, const CConnectionInformation& info) {
  if (info.ConnectionStatus() != Request::Connection::kStatusDeviceConnected) {
    return;
  }
  CEnumeratorData record;
  if (m_dataFlags & kDataVendorId) record.vendorId = info.VendorId();
  if (m_dataFlags & kDataProductId) record.productId = info.ProductId();
  if (m_dataFlags & kDataUsbRelease) record.usbRelease = info.BcdUsb();
  if (m_dataFlags & kDataSpeed) record.speed = info.Speed();

  const bool wantManufacturer = (m_dataFlags & kDataManufacturer) && info.ManufacturerIndex() != 0;
  const bool wantProduct = (m_dataFlags & kDataProduct) && info.ProductIndex() != 0;
  const bool wantSerial = (m_dataFlags & kDataSerial) && info.SerialNumberIndex() != 0;
  if (wantManufacturer || wantProduct || wantSerial) {
    std::vector<std::uint16_t> languages;
    bool serialRead = false;
    if (hub.GetLanguageIds(port, languages) && !languages.empty()) {
      const std::uint16_t language = languages.front();
      if (wantManufacturer) hub.GetStringDescriptor(port, info.ManufacturerIndex(), language, record.manufacturer);
      if (wantProduct) hub.GetStringDescriptor(port, info.ProductIndex(), language, record.product);
      if (wantSerial) serialRead = hub.GetStringDescriptor(port, info.SerialNumberIndex(), language, record.serial);
    }
    if (wantSerial && !serialRead) {
      // The device would not tell its serial; the system's instance id still carries it.
      std::string driverKey;
      if (hub.GetNodeConnectionDriverKeyName(port, driverKey)) {
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        std::string serial;
        std::string location;
        ParseUsbInstanceId(Io(), FindDevNodeByProperty(Io(), driverKey), vendorId, productId, serial, location);
        record.serial = serial;
      }
    }
  }
  AddData(record);
}

void CEnumerator::OnDeviceTreeDevice(DevNode node) {
  CEnumeratorData record;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string serial;
  std::string location;
  if (ParseUsbInstanceId(Io(), node, vendorId, productId, serial, location) != 1) {
    return;
  }
  if (m_dataFlags & kDataVendorId) record.vendorId = vendorId;
  if (m_dataFlags & kDataProductId) record.productId = productId;
  if (m_dataFlags & kDataProduct) record.product = location;
  if (m_dataFlags & kDataSerial) record.serial = serial;
  AddData(record);
}

}  // namespace USB
