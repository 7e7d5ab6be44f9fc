// Present devices with a location beside their identity, and the matching of wanted keys
// against them.
#pragma once

#include <string>

#include "productdata/keys/location_tree.h"
#include "productdata/keys/typed_list.h"
#include "productdata/keys/usb_info_data.h"
#include "productdata/keys/usb_info_data_list.h"

class CUsbInfoDataLocationEx : public CUsbInfoData {
 public:
  CUsbInfoDataLocationEx() = default;
  explicit CUsbInfoDataLocationEx(const CUsbInfoData& identity) : CUsbInfoData(identity) {}

  const CTree<std::string>& GetLocation() const { return m_location; }
  CTree<std::string>& GetLocation() { return m_location; }

 private:
  CTree<std::string> m_location;
};

class CUsbInfoDataLocationExList : public Quorvel::Keys::CTypedList<CUsbInfoDataLocationEx> {
 public:
  CUsbInfoDataLocationExList() = default;
  // Each identity with an empty location, in order.
  explicit CUsbInfoDataLocationExList(const CUsbInfoDataList& identities);
};

// True when every wanted identity pairs with a distinct equal present device. With matched given
// it is emptied first and receives, in wanted order, the identity of every present device that
// paired, and the walk goes on past a miss; without it the walk stops at the first miss.
bool MatchUsbInfoLists(const CUsbInfoDataLocationExList& present, const CUsbInfoDataList& wanted,
                       CUsbInfoDataList* matched = nullptr);
