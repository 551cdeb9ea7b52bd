/*
 * Checks the key-value store behind the preferences, first in memory and then on a JSON file in a
 * temporary folder. Values keep their kind, reach the disk only through Save, and are read back by
 * opening the same path again. A file that cannot be used as a whole is moved aside under a new
 * name and the store starts empty, whereas a single bad entry is dropped and the rest kept. The
 * log capture counts the messages, since problems are reported there and not by OpenFile's result.
 */
#include "platform/engine/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/core/atomic_file.h"
#include "tests/shell/log_capture.h"
#include "tests/shell/temp_folder.h"

namespace {

using engine::SettingsStore;

TEST(SettingsStore, ValuesByKindWithDefaults) {
  SettingsStore store;
  store.SetInt("i", -7);
  store.SetFloat("f", 0.7f);
  store.SetString("s", "Grüße");
  EXPECT_EQ(store.GetInt("i"), -7);
  EXPECT_EQ(store.GetFloat("f"), 0.7f);
  EXPECT_EQ(store.GetString("s"), "Grüße");
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  // A value of another kind reads as the default.
  EXPECT_EQ(store.GetInt("s", 3), 3);
  EXPECT_EQ(store.GetString("i", "x"), "x");
  // There is no conversion even between numbers: -7 stored as an int is not read as a float.
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
  // Writing with another kind replaces the old value, so the key no longer reads as an int.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", 9), 9);
  EXPECT_TRUE(store.HasKey("f"));
  store.DeleteKey("f");
  EXPECT_FALSE(store.HasKey("f"));
  // Deleting an absent key is allowed and changes nothing.
  store.DeleteKey("never there");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("s"));
  EXPECT_TRUE(store.Save()) << "in memory: nothing to write";
}

// JSON has no notation for NaN or infinity. Each such write is refused with one warning, and the
// earlier 2.0 stays.
TEST(SettingsStore, NonFiniteFloatsAreRefused) {
  LogCapture log;
  SettingsStore store;
  store.SetFloat("f", 2.0f);
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("f", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("f"), 2.0f);
  EXPECT_EQ(log.Count(core::log::Level::Warning), 2u);
}

TEST(SettingsStore, SavedFileLoadsBackOnlyAfterSave) {
  TempFolder dir;
  const auto file = dir.path / "settings.json";
  {
    SettingsStore store = SettingsStore::OpenFile(file);
    store.SetInt("prevs_sound", 1);
    store.SetInt("big", std::numeric_limits<int32_t>::min());
    store.SetFloat("speed", 2.2f);
    // Quotes, a backslash and a line break all need escaping in JSON, so they test both writing
    // and reading.
    store.SetString("name", "Anna \"A\" \\ \n");
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 5);
  }
  const SettingsStore back = SettingsStore::OpenFile(file);
  EXPECT_EQ(back.GetInt("prevs_sound"), 1);
  EXPECT_EQ(back.GetInt("big"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(back.GetFloat("speed"), 2.2f);
  EXPECT_EQ(back.GetString("name"), "Anna \"A\" \\ \n");
  EXPECT_FALSE(back.HasKey("unsaved"));
  EXPECT_EQ(back.GetString("speed", "d"), "d") << "a float stays a float";
}

// A missing file is the normal state before the first save, so it must cause neither a warning nor
// a copy set aside.
TEST(SettingsStore, MissingFileIsAnEmptyStore) {
  TempFolder dir;
  LogCapture log;
  const SettingsStore store = SettingsStore::OpenFile(dir.path / "settings.json");
  EXPECT_FALSE(store.HasKey("prevs_language"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json.damaged"));
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The last case and the array are valid JSON, but the top level has to be an object. The others
  // are cut off, empty or not valid UTF-8.
  const char* damaged[] = {"{\"prevs_sound\": 1, ", "[1, 2, 3]", "", "\xff\xfe garbage", "42"};
  for (const char* content : damaged) {
    TempFolder dir;
    const auto file = dir.path / "settings.json";
    ASSERT_EQ(core::WriteFileAtomically(file, content), "");
    // Created after the file is written and anew for each case, so the count of one warning
    // belongs to this OpenFile alone.
    LogCapture log;
    SettingsStore store = SettingsStore::OpenFile(file);
    EXPECT_FALSE(store.HasKey("prevs_sound")) << content;
    EXPECT_EQ(log.Count(core::log::Level::Warning), 1u) << content;
    const auto aside = dir.path / "settings.json.damaged";
    ASSERT_TRUE(std::filesystem::exists(aside)) << content;
    EXPECT_EQ(core::ReadWholeFile(aside).value_or("?"), content);
    // The file was moved and not copied, which leaves the path free for the Save below.
    EXPECT_FALSE(std::filesystem::exists(file));
    store.SetInt("prevs_sound", 0);
    EXPECT_TRUE(store.Save());
    // The fallback of 7 differs from the stored 0, so the value must have come from the new file.
    EXPECT_EQ(SettingsStore::OpenFile(file).GetInt("prevs_sound", 7), 0);
  }
}

TEST(SettingsStore, AnOversizedFileIsSetAsideAndEachDamagedFileKeepsItsOwnCopy) {
  TempFolder dir;
  const auto file = dir.path / "settings.json";
  // Well-formed JSON whose junk text alone fills the cap, so size is the only reason to reject it.
  const std::string huge = "{\"prevs_sound\": 1, \"junk\": \"" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}";
  ASSERT_EQ(core::WriteFileAtomically(file, huge), "");
  {
    LogCapture log;
    SettingsStore store = SettingsStore::OpenFile(file);
    EXPECT_FALSE(store.HasKey("prevs_sound"));
    EXPECT_EQ(log.Count(core::log::Level::Warning), 1u);
    store.SetInt("prevs_sound", 0);
    EXPECT_TRUE(store.Save());
  }
  // Further damaged files must not overwrite an earlier copy: the names go from .damaged to
  // .damaged.2 and .damaged.3.
  ASSERT_EQ(core::WriteFileAtomically(file, "{ broken"), "");
  (void)SettingsStore::OpenFile(file);
  ASSERT_EQ(core::WriteFileAtomically(file, "[]"), "");
  (void)SettingsStore::OpenFile(file);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "settings.json.damaged"), huge.size()) << "the first copy stays";
  EXPECT_EQ(core::ReadWholeFile(dir.path / "settings.json.damaged.2").value_or("?"), "{ broken");
  EXPECT_EQ(core::ReadWholeFile(dir.path / "settings.json.damaged.3").value_or("?"), "[]");

  // A store that grew past the cap is not written; the file on disk stays as it was.
  SettingsStore store = SettingsStore::OpenFile(file);
  store.SetInt("kept", 1);
  ASSERT_TRUE(store.Save());
  // Save applies the same cap as OpenFile. Otherwise the store could write a file that it would
  // set aside on the next start, losing all settings.
  store.SetString("junk", std::string(SettingsStore::kMaxFileBytes, 'y'));
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(SettingsStore::OpenFile(file).GetInt("kept"), 1);
  EXPECT_FALSE(SettingsStore::OpenFile(file).HasKey("junk"));
}

TEST(SettingsStore, EntriesOfUnknownKindAreDroppedOthersKept) {
  TempFolder dir;
  const auto file = dir.path / "settings.json";
  // The int limit is 2147483647, so 3000000000 and its negative do not fit, and 1e300 is beyond
  // the range of a float. The six bad entries give one warning each, and the file itself stays in
  // place.
  ASSERT_EQ(core::WriteFileAtomically(file, R"({"a": true, "b": null, "c": [1], "d": 3000000000,
      "e": -3000000000, "f": 1e300, "ok": 5, "okf": 0.5, "oks": "x"})"),
            "");
  LogCapture log;
  const SettingsStore store = SettingsStore::OpenFile(file);
  for (const char* key : {"a", "b", "c", "d", "e", "f"}) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(store.GetInt("ok"), 5);
  EXPECT_EQ(store.GetFloat("okf"), 0.5f);
  EXPECT_EQ(store.GetString("oks"), "x");
  EXPECT_EQ(log.Count(core::log::Level::Warning), 6u);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json.damaged"));
}

TEST(SettingsStore, SaveFailureIsReported) {
  TempFolder dir;
  LogCapture log;
  ASSERT_EQ(core::WriteFileAtomically(dir.path / "plain-file", "x"), "");
  // The parent of this path is a plain file, so no settings file can be created there and Save has
  // to fail.
  SettingsStore store = SettingsStore::OpenFile(dir.path / "plain-file" / "settings.json");
  store.SetInt("x", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(core::log::Level::Error), 1u);
}

TEST(SettingsStore, BrokenTextStillSaves) {
  TempFolder dir;
  const auto file = dir.path / "settings.json";
  SettingsStore store = SettingsStore::OpenFile(file);
  // The byte 0xC3 opens a two-byte UTF-8 character whose second byte is missing. One such text
  // must not block saving the other settings; only the key is checked afterwards, not what became
  // of its text.
  store.SetString("name", "ok\xc3");
  store.SetInt("n", 1);
  EXPECT_TRUE(store.Save());
  const SettingsStore back = SettingsStore::OpenFile(file);
  EXPECT_EQ(back.GetInt("n"), 1);
  EXPECT_TRUE(back.HasKey("name"));
}

}  // namespace
