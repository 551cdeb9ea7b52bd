// Loading the recorded throws and handing them out.
#include <gtest/gtest.h>

#include <fstream>

#include "play/dice/dice_data_cache.h"
#include "tests/dice/dice_table.h"
#include "tests/shell/log_capture.h"

namespace dice_test {
namespace {

const std::filesystem::path kThrows = std::filesystem::path(QUINTRA_SOURCE_DIR) / "assets/throws";

// Counts the recorded attribution events with this name over the whole life of the table.
int Events(const services::RecordingServices& s, std::string_view name) {
  int n = 0;
  for (const auto& e : s.attribution.events) n += e.name == name ? 1 : 0;
  return n;
}

TEST(DiceDataCache, LoadsTenThrowsOfEachKindAtStartUpThroughTheShellsHooks) {
  DiceTable t;
  ASSERT_TRUE(DiceDataCache::DDC && DiceDataCache::DDC->IsLoaded);
  EXPECT_EQ(DiceDataCache::DDC->cache5.size(), 10u);
  EXPECT_EQ(DiceDataCache::DDC->cache6.size(), 10u);
  // The sixth top value tells the kinds apart: zero in a five-dice throw, non-zero in a six-dice
  // one.
  for (const auto& entry : DiceDataCache::DDC->cache5) EXPECT_TRUE(entry && entry->top[5] == 0);
  for (const auto& entry : DiceDataCache::DDC->cache6) EXPECT_TRUE(entry && entry->top[5] != 0);
}

TEST(DiceDataCache, ANumberOutsideTheListsIsReportedOnceAndReplacedByAThrowOfThatCount) {
  DiceTable t;
  DiceDataCache& cache = *DiceDataCache::DDC;
  // These are the nearest numbers on either side of the valid range 1 to 10.
  for (const int number : {0, 11}) {
    const size_t before = t.services.attribution.events.size();
    const DiceDataCache::Entry entry = cache.GetData(6, number);
    ASSERT_EQ(t.services.attribution.events.size(), before + 1) << number;
    const services::RecordedEvent& event = t.services.attribution.events.back();
    EXPECT_EQ(event.name, "ddata_GetData");
    const services::EventParams expected{{"ddata_sampleNr", std::to_string(number)}, {"ddata_size5", "10"},
                                         {"ddata_size6", "10"}, {"backendid", ""}};
    EXPECT_EQ(event.params, expected);
    // Which throw stands in is left open, so only its membership in the six-dice list is checked.
    EXPECT_NE(std::find(cache.cache6.begin(), cache.cache6.end(), entry), cache.cache6.end()) << "a six-dice throw";
  }
  EXPECT_EQ(Events(t.services, "ddata_GetData"), 2);
  EXPECT_EQ(cache.GetData(5, 4), cache.cache5[3]);
  EXPECT_EQ(cache.GetData(6, 4), cache.cache6[3]);
  EXPECT_EQ(Events(t.services, "ddata_GetData"), 2) << "numbers in range are not reported";
}

TEST(DiceDataCache, AThrowThatDidNotLoadGivesWayToTheNextOneThatDidWrapping) {
  DiceTable t;
  DiceDataCache& cache = *DiceDataCache::DDC;
  const auto saved = cache.cache5;
  cache.cache5[3].reset();
  cache.cache5[9].reset();
  // Number 4 means index 3, which is empty, so index 4 answers. Number 10 means index 9, and the
  // search wraps round to index 0.
  EXPECT_EQ(cache.GetData(5, 4), saved[4]);
  EXPECT_EQ(cache.GetData(5, 10), saved[0]) << "wraps to the first";
  for (auto& e : cache.cache5) e.reset();
  // With every entry empty the result is still not null but a throw that reports Empty, so a
  // caller can dereference it.
  const DiceDataCache::Entry none = cache.GetData(5, 2);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->Empty());
  // A list of size zero is a separate case from a list of empty entries, as there is no index to
  // wrap to.
  cache.cache5.clear();
  EXPECT_TRUE(cache.GetData(5, 2)->Empty()) << "not loaded yet: nothing to index";
  cache.cache5 = saved;
}

TEST(DiceDataCache, AMissingOrRefusedFileIsLoggedAndLeftOutWhileTheOthersLoad) {
  TempFolder folder;
  std::filesystem::copy_file(kThrows / "s1.dat", folder.path / "s1.dat");
  // The top values name a first die, but its track d0 has no samples, so the file is refused and
  // the log names the file and the key.
  std::ofstream(folder.path / "s2.dat") << "{\"top\":[1,2,3,4,5,6,1.5],\"d0\":[]}";
  LogCapture log;
  EXPECT_TRUE(DiceDataCache::LoadData(folder.path, 6, 1));
  EXPECT_FALSE(DiceDataCache::LoadData(folder.path, 6, 2));
  EXPECT_TRUE(log.Contains("s2.dat: \"d0\": empty track of a thrown die")) ;
  // No s3.dat was written, so this is the missing file; the refusal of s2.dat does not affect it.
  EXPECT_FALSE(DiceDataCache::LoadData(folder.path, 6, 3));
  EXPECT_TRUE(log.Contains("Cannot find file: " + (folder.path / "s3.dat").string())) ;
  // The folder holds only s-files, so throw 1 is found for six dice but not for five.
  EXPECT_FALSE(DiceDataCache::LoadData(folder.path, 5, 1)) << "five dice read the f-files";
}

}  // namespace
}  // namespace dice_test
