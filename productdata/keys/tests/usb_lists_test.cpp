#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "productdata/keys/usb_device_identities.h"
#include "productdata/keys/usb_info_data_list.h"
#include "productdata/keys/usb_list_manager.h"
#include "productdata/keys/usb_location_list.h"

namespace {

const CUsbInfoData A(0x0001, 0x0002, "AAA");
const CUsbInfoData a_lower(0x0001, 0x0002, "aaa");
const CUsbInfoData B(0x0001, 0x0003, "BBB");
const CUsbInfoData C(0x0004, 0x0005, "");

CUsbInfoDataList List(std::initializer_list<CUsbInfoData> items) {
  CUsbInfoDataList list;
  for (const auto& item : items) list.AddTail(item);
  return list;
}

struct PairCase {
  const char* name;
  CUsbInfoDataList left;
  CUsbInfoDataList right;
  bool isEqual;         // left.IsEqual(right)
  bool leftContains;    // left.Contains(right)
};

TEST(UsbInfoDataList, IsEqualAndContains) {
  const PairCase cases[] = {
      {"both empty", List({}), List({}), true, true},
      {"same order", List({A, B}), List({A, B}), true, true},
      {"other order", List({A, B}), List({B, A}), true, true},
      {"serial case", List({A}), List({a_lower}), true, true},
      {"duplicate vs distinct", List({A, A}), List({A, B}), false, false},
      {"superset contains part", List({A, B}), List({B}), false, true},
      {"single does not contain double", List({A}), List({A, A}), false, false},
      {"double contains single", List({A, A}), List({A}), false, true},
      {"any contains empty", List({A, C}), List({}), false, true},
      {"empty contains only empty", List({}), List({A}), false, false},
      {"disjoint", List({A}), List({C}), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left.IsEqual(c.right), c.isEqual) << c.name;
    EXPECT_EQ(c.right.IsEqual(c.left), c.isEqual) << c.name << " (swapped)";
    EXPECT_EQ(c.left.Contains(c.right), c.leftContains) << c.name;
  }
}

TEST(UsbInfoDataList, CopyKeepsOrderAndAssignmentReplaces) {
  const CUsbInfoDataList original = List({B, A, C});
  CUsbInfoDataList target = List({A});
  target = original;
  ASSERT_EQ(target.GetCount(), 3u);
  auto it = target.begin();
  EXPECT_EQ(it->GetSerial(), "BBB");
  EXPECT_EQ((++it)->GetSerial(), "AAA");
  EXPECT_EQ((++it)->GetVendorId(), 0x0004);
}

CUsbInfoDataLocationExList Present(std::initializer_list<CUsbInfoData> items) {
  return CUsbInfoDataLocationExList(List(items));
}

TEST(MatchUsbInfoLists, Pairing) {
  struct Case {
    const char* name;
    CUsbInfoDataLocationExList present;
    CUsbInfoDataList wanted;
    bool result;
  };
  const Case cases[] = {
      {"empty wanted", Present({A}), List({}), true},
      {"empty both", Present({}), List({}), true},
      {"one device cannot serve two wanted", Present({A}), List({A, A}), false},
      {"two devices serve two wanted", Present({A, B, A}), List({A, A}), true},
      {"case-blind", Present({a_lower}), List({A}), true},
      {"missing", Present({A}), List({B}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchUsbInfoLists(c.present, c.wanted), c.result) << c.name;
    CUsbInfoDataList matched = List({C, C, C});
    EXPECT_EQ(MatchUsbInfoLists(c.present, c.wanted, &matched), c.result) << c.name;
  }
}

TEST(MatchUsbInfoLists, MatchedHoldsPresentIdentitiesInWantedOrderPastAMiss) {
  const auto present = Present({B, a_lower});
  CUsbInfoDataList matched = List({C});
  EXPECT_FALSE(MatchUsbInfoLists(present, List({A, C, B}), &matched));
  ASSERT_EQ(matched.GetCount(), 2u);
  auto it = matched.begin();
  // The present device's own serial, not the wanted one's spelling.
  EXPECT_EQ(it->GetSerial(), "aaa");
  EXPECT_EQ((++it)->GetSerial(), "BBB");
}

TEST(CUsbListManager, ConflictRule) {
  const Quorvel::CUsbListManager manager;
  EXPECT_TRUE(manager.Conflicts(List({A, B}), List({B, A})));
  EXPECT_TRUE(manager.Conflicts(List({A, B}), List({B})));
  EXPECT_TRUE(manager.Conflicts(List({B}), List({A, B})));
  EXPECT_TRUE(manager.Conflicts(List({A}), List({})));
  EXPECT_TRUE(manager.Conflicts(List({}), List({A})));
  EXPECT_FALSE(manager.Conflicts(List({A}), List({B})));
  EXPECT_FALSE(manager.Conflicts(List({A, A}), List({A, B})));
}

TEST(CTree, CopiesDeeply) {
  CTree<std::string> root("root", 7);
  root.AddChild(CTree<std::string>("child", 1)).AddChild(CTree<std::string>("grandchild"));
  CTree<std::string> copy = root;
  root.SetValue("changed");
  ASSERT_EQ(copy.GetChildren().size(), 1u);
  EXPECT_EQ(copy.GetValue(), "root");
  EXPECT_EQ(copy.GetData(), 7u);
  EXPECT_EQ(copy.GetChildren()[0].GetChildren()[0].GetValue(), "grandchild");
  const CUsbInfoDataLocationEx fresh;
  EXPECT_TRUE(fresh.GetLocation().GetValue().empty());
  EXPECT_EQ(fresh.GetLocation().GetData(), 0u);
  EXPECT_TRUE(fresh.GetLocation().GetChildren().empty());
}

// What the enumerator thread found, as the identities the core matches keys against.
TEST(GetUsbInfoList, GivesEachDevicesIdentityInOrderInPlaceOfWhatWasThere) {
  struct CThread {
    std::vector<USB::CEnumeratorData> GetDeviceList() {
      USB::CEnumeratorData second;
      second.vendorId = 2;
      second.productId = 20;
      second.serial = "second";
      second.manufacturer = "not part of an identity";
      USB::CEnumeratorData first;
      first.vendorId = 1;
      first.serial = "first";
      return {second, first};
    }
  } thread;
  CUsbInfoDataList list;
  list.AddTail(CUsbInfoData(9, 9, "old"));
  Quorvel::USB::GetUsbInfoList(thread, list);
  ASSERT_EQ(list.GetCount(), 2u);
  auto it = list.begin();
  EXPECT_EQ(it->GetVendorId(), 2);
  EXPECT_EQ(it->GetProductId(), 20);
  EXPECT_EQ(it->GetSerial(), "second");
  ++it;
  EXPECT_EQ(it->GetVendorId(), 1);
  EXPECT_EQ(it->GetSerial(), "first");
}

}  // namespace
