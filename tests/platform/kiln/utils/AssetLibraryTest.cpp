/*
 * Checks that asset manifests are parsed strictly and that a library made from one hands out
 * images, bytes and decoded sounds by id. Most tests write a manifest and its files into a
 * throw-away folder, enter the manifest's path under a library name and load the library by that
 * name. The paths and the registered libraries are shared by the whole process, so the tests that
 * set them clear them again. A request for an unusable file gives null and one warning, while
 * preloading it throws; a large image is decoded on a thread, so its failure comes out only when
 * the library settles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "platform/kiln/utils/AssetFolder.h"
#include "platform/kiln/utils/DecodeGate.h"
#include "kiln/utils/Assets.h"
#include "kiln/system/System.h"
#include "backend/audio/PcmBuffer.h"
#include "lumo/display/BitmapData.h"
#include "lumo/media/Sound.h"
#include "lumo/utils/Assets.h"
#include "resources/EmbeddedResources.h"
#include "runtime/CarriedText.h"
#include "runtime/Exception.h"
#include "runtime/Resource.h"
#include "runtime/Warning.h"
#include "support/WarningRecorder.h"

namespace {

using kiln::utils::AssetLibrary;
using kiln::utils::AssetManifest;
using kiln::utils::Assets;
using runtime::carried;
using testing_assets::AssetFolder;

// The message a manifest gives, or "" when it is accepted.
std::string manifestError(const std::string& json) {
  std::string error;
  auto manifest = AssetManifest::parse(json, "/game/manifest/default.json", error);
  // A manifest comes back exactly when there is no message, so a parse can neither fail silently
  // nor succeed with a complaint.
  EXPECT_EQ(manifest == nullptr, !error.empty());
  return error;
}

TEST(AssetManifest, ReadsEntriesAndPlacesTheRootAboveTheManifestFolder) {
  std::string error;
  // The key "extra" is not one the manifest knows, and it is accepted without a message.
  auto manifest = AssetManifest::parse(R"({"name": "default", "extra": 1, "assets": [
      {"id": "assets/images/ozmi.png", "path": "assets/images/ozmi.png", "type": "IMAGE", "preload": true, "size": 5},
      {"id": "corvexa/sounds/beep.ogg", "type": "SOUND", "className": "__ASSET__corvexa_sounds_beep_ogg"},
      {"id": "notes", "path": "./text/notes.txt", "type": "TEXT", "preload": false}]})",
                                       "/game/manifest/default.json", error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->name, "default");
  // The root is the folder that holds the manifest folder: "/game/manifest/default.json" gives
  // "/game/".
  EXPECT_EQ(manifest->rootPath, "/game/");
  ASSERT_EQ(manifest->assets.size(), 3u);
  EXPECT_EQ(manifest->assets[0].id, "assets/images/ozmi.png");
  EXPECT_TRUE(manifest->assets[0].preload);
  EXPECT_EQ(manifest->assets[1].className, "__ASSET__corvexa_sounds_beep_ogg");
  // An entry with a className needs no path, and its path is then empty.
  EXPECT_EQ(manifest->assets[1].path, "");
  // Without a "preload" key an asset is not preloaded.
  EXPECT_FALSE(manifest->assets[1].preload);

  // A relative manifest path gives a relative root; it is not resolved at this point.
  manifest = AssetManifest::parse(R"({"assets": []})", "./manifest/default.json", error);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->rootPath, "./");
}

// Each manifest breaks one rule. Its message must begin with the manifest's path, contain the
// words listed for the case and stay on one line.
TEST(AssetManifest, BrokenManifestsGiveOneMessageNamingTheFile) {
  struct Case {
    const char* json;
    // Only a part of the message, so the words around it are not fixed by the case.
    const char* says;
  };
  // Messages count assets from 1, so the only entry of a list is "asset 1". Paths are refused when
  // absolute, with a drive letter, or with a ".." between slashes or backslashes, since they could
  // lead out of the root.
  const Case cases[] = {
      {"", "syntax error"},
      {"{\"assets\": [", "syntax error"},
      {"[1, 2]", "the top level is not an object"},
      {"{\"name\": \"default\"}", "no \"assets\" list"},
      {"{\"assets\": {}}", "no \"assets\" list"},
      {"{\"assets\": [], \"x\": 1e400}", "number overflow"},
      {"{\"name\": 5, \"assets\": []}", "\"name\" is not a text"},
      {"{\"assets\": [7]}", "asset 1 is not an object"},
      {"{\"assets\": [{\"path\": \"a.png\", \"type\": \"IMAGE\"}]}", "asset 1 has no \"id\""},
      {"{\"assets\": [{\"id\": \"\", \"path\": \"a.png\", \"type\": \"IMAGE\"}]}", "asset 1 has no \"id\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"a.png\"}]}", "asset \"a\" has no \"type\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"a.png\", \"type\": \"PICTURE\"}]}", "unknown type \"PICTURE\""},
      {"{\"assets\": [{\"id\": \"a\", \"type\": \"IMAGE\"}]}", "neither \"path\" nor \"className\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": 3, \"type\": \"IMAGE\"}]}", "\"path\" is not a text"},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"a.png\", \"type\": \"IMAGE\", \"preload\": \"yes\"}]}",
       "\"preload\" is not true or false"},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"/etc/passwd\", \"type\": \"TEXT\"}]}", "must be relative"},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"../secret.txt\", \"type\": \"TEXT\"}]}", "without \"..\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"assets/../../x\", \"type\": \"TEXT\"}]}", "without \"..\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"assets\\\\..\\\\x\", \"type\": \"TEXT\"}]}", "without \"..\""},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"C:/x\", \"type\": \"TEXT\"}]}", "must be relative"},
      {"{\"assets\": [{\"id\": \"a\", \"path\": \"a.png\", \"type\": \"IMAGE\"},"
       " {\"id\": \"a\", \"path\": \"b.png\", \"type\": \"IMAGE\"}]}",
       "the id \"a\" is listed twice"},
  };
  for (const Case& test : cases) {
    const std::string error = manifestError(test.json);
    // rfind from position 0 can match only at the start, so 0 means that the message begins with
    // this text.
    EXPECT_EQ(error.rfind("Invalid asset manifest \"" + carried("/game/manifest/default.json") + "\": ", 0), 0u) << error;
    EXPECT_NE(runtime::oneLine(error).find(test.says), std::string::npos) << test.json << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Two dots inside a name are no way up: ".." is refused only as a whole folder name.
  EXPECT_EQ(manifestError(R"({"assets": [{"id": "a", "path": "dots..in/name.png", "type": "IMAGE"}]})"), "");
}

TEST(AssetManifest, AMissingManifestIsNamed) {
  AssetFolder folder;
  std::string error;
  EXPECT_FALSE(AssetManifest::fromFile(folder.manifestPath(), error));
  EXPECT_EQ(error, "Cannot read the asset manifest \"" + carried(folder.manifestPath()) + "\": file not found");
  // Makes a folder at the manifest's own path, so that the path exists but cannot be read as a
  // file.
  std::filesystem::create_directories(folder.manifestPath());
  EXPECT_FALSE(AssetManifest::fromFile(folder.manifestPath(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos);
}

// Gives each test a library with one good image, one missing, one corrupt, a text, and a sound
// file listed under two ids but not written. No entry is preloaded, so files are read when they
// are asked for.
class AssetLibraryTest : public testing::Test {
protected:
  void SetUp() override {
    folder.writePng("assets/images/block.png", 4, 3);
    // Begins with the PNG signature, so the file is taken for a PNG and fails only in the
    // decoding.
    folder.write("assets/images/broken.png", "\x89PNG\r\n\x1a\n but nothing else");
    folder.write("assets/data/notes.txt", "hello");
    folder.writeManifest(R"({"name": "default", "assets": [
        {"id": "assets/images/block.png", "path": "assets/images/block.png", "type": "IMAGE"},
        {"id": "assets/images/gone.png", "path": "assets/images/gone.png", "type": "IMAGE"},
        {"id": "assets/images/broken.png", "path": "assets/images/broken.png", "type": "IMAGE"},
        {"id": "notes", "path": "assets/data/notes.txt", "type": "TEXT"},
        {"id": "beep", "path": "assets/sounds/beep.ogg", "type": "SOUND"},
        {"id": "music", "path": "assets/sounds/beep.ogg", "type": "MUSIC"}]})");
    Assets::libraryPaths()["default"] = folder.manifestPath();
    library = Assets::loadLibrary("default");
  }
  void TearDown() override {
    // The registry and the path map outlive the fixture. Both entries go here, while the folder
    // they refer to still exists.
    Assets::registerLibrary("default", nullptr);
    Assets::libraryPaths().erase("default");
  }

  AssetFolder folder;
  std::shared_ptr<AssetLibrary> library;
};

TEST_F(AssetLibraryTest, AnImageInTheManifestLoadsById) {
  ASSERT_TRUE(library);
  EXPECT_EQ(Assets::getLibrary("default"), library);
  auto image = library->getImage("assets/images/block.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  // The bytes lie in the order red, green, blue, alpha: the picture's colour 0x336699FF gives 0x33
  // first and 0xFF fourth.
  EXPECT_EQ(image->buffer->data[0], 0x33);
  EXPECT_EQ(image->buffer->data[3], 0xFF);
  EXPECT_NE(library->getImage("assets/images/block.png"), image);  // not preloaded: read again
  // The path is the root followed by the path in the entry, not the id.
  EXPECT_EQ(library->getPath("notes"), folder.root() + "assets/data/notes.txt");
  auto text = library->getBytes("notes");
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->begin(), text->end()), "hello");
}

TEST_F(AssetLibraryTest, ExistsKnowsIdsAndTypes) {
  EXPECT_TRUE(library->exists("assets/images/block.png"));
  EXPECT_TRUE(library->exists("assets/images/block.png", "IMAGE"));
  EXPECT_FALSE(library->exists("assets/images/block.png", "SOUND"));
  EXPECT_TRUE(library->exists("beep", "SOUND"));
  // Types are compared exactly: "beep" and "music" name the same file, but each exists only under
  // its own type.
  EXPECT_FALSE(library->exists("beep", "MUSIC"));
  EXPECT_TRUE(library->exists("music", "MUSIC"));
  EXPECT_FALSE(library->exists("assets/images/nothing.png"));
  EXPECT_EQ(library->getType("notes"), "TEXT");
  // The missing and the corrupt image are counted too, as the list comes from the manifest and not
  // from the files.
  EXPECT_EQ(library->list("IMAGE").size(), 3u);
}

// An id that the manifest does not list is an ordinary answer, null or "". Only a listed asset
// whose file is unusable gives a warning.
TEST_F(AssetLibraryTest, UnknownIdsAreNotFoundWithoutAWord) {
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(library->getImage("assets/images/nothing.png"), nullptr);
  EXPECT_EQ(library->getBytes("nothing"), nullptr);
  EXPECT_EQ(library->getPath("nothing"), "");
  EXPECT_EQ(warnings.text(), "");
}

TEST_F(AssetLibraryTest, MissingOrCorruptFilesGiveNullAndOneLineNamingTheFile) {
  struct Case {
    const char* id;
    const char* says;
  };
  // "notes" is listed as TEXT, but asking for it as an image still reads the file; the message
  // then comes from its content.
  const Case cases[] = {
      {"assets/images/gone.png", "file not found"},
      {"assets/images/broken.png", "truncated PNG"},
      {"notes", "not an image"},
  };
  for (const Case& test : cases) {
    // A new recorder for each case, so that the count covers this request alone.
    testsupport::WarningRecorder warnings;
    EXPECT_EQ(library->getImage(test.id), nullptr) << test.id;
    const std::string errors = warnings.text();
    // One line break means one line: a message that is neither repeated nor split.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("kiln: cannot load the asset \"" + std::string(test.id) + "\""), std::string::npos) << errors;
    EXPECT_NE(errors.find(test.says), std::string::npos) << errors;
    EXPECT_NE(errors.find(folder.root() + "assets/"), std::string::npos) << errors;
  }
}

// A file that is no regular file (a link to a device) or is larger than any asset of its kind is
// never read: it fails as a missing file does, in one line naming it.
TEST_F(AssetLibraryTest, ADeviceOrAnOversizedFileIsRefusedAsAMissingOneIs) {
  namespace fs = std::filesystem;
  // /dev/zero has no end, so a read that went by the content would not finish. The name is free,
  // as the fixture does not write this image.
  fs::create_symlink("/dev/zero", folder.root() + "assets/images/gone.png");
  // The fixture did write this one, and a link cannot be made over an existing name.
  fs::remove(folder.root() + "assets/data/notes.txt");
  fs::create_symlink("/dev/zero", folder.root() + "assets/data/notes.txt");
  // resize_file needs a file that exists, so an empty one is made first.
  folder.write("assets/sounds/beep.ogg", "");
  // One byte over the limit: for 16 MiB, or 16777216 bytes, the file gets 16777217.
  fs::resize_file(folder.root() + "assets/sounds/beep.ogg", AssetManifest::maxFileBytes("SOUND") + 1);  // sparse
  struct Case {
    const char* id;
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"assets/images/gone.png", "assets/images/gone.png", "is not a regular file"},
      {"notes", "assets/data/notes.txt", "is not a regular file"},
      {"beep", "assets/sounds/beep.ogg", "is larger than 16 MiB"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.id);
    testsupport::WarningRecorder warnings;
    // Images and other assets are read through different calls, and both must refuse the file.
    const bool loaded = library->getType(test.id) == "IMAGE" ? library->getImage(test.id) != nullptr
                                                              : library->getBytes(test.id) != nullptr;
    EXPECT_FALSE(loaded);
    // Stops the test here if there is no line, since the next check takes the first one.
    ASSERT_EQ(warnings.lines().size(), 1u) << warnings.text();
    EXPECT_EQ(warnings.lines()[0], "kiln: cannot load the asset \"" + std::string(test.id) + "\" (" + folder.root() +
                                       test.file + "): " + test.says);
    // Preloading refuses the same file for the same reason, but throws where the request only
    // warned.
    try {
      library->preload(test.id);
      // Reached only if the preload did not throw.
      ADD_FAILURE() << "preloaded";
    } catch (const runtime::Exception& error) {
      EXPECT_NE(std::string(error.what()).find(carried(folder.root() + test.file) + "): " + test.says), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(AssetLibraryTest, PreloadingAMissingOrCorruptImageThrowsTheMessage) {
  for (const char* id : {"assets/images/gone.png", "assets/images/broken.png"}) {
    try {
      library->preload(id);
      ADD_FAILURE() << id << " preloaded";
    } catch (const runtime::Exception& error) {
      const std::string text = error.what();
      // Only the start is compared, as the reason after it differs between the missing and the
      // corrupt file.
      EXPECT_EQ(text.rfind("Cannot load the asset \"" + carried(id) + "\" (" + carried(folder.root() + id) + "): ", 0), 0u)
          << text;
    }
  }
  // The failed preloads leave the library usable: a good image still loads.
  library->preload("assets/images/block.png");
  EXPECT_TRUE(library->isPreloaded("assets/images/block.png"));
  // Both results live until the comparison ends, so each request finds the image still held and
  // gives the same one.
  EXPECT_EQ(library->getImage("assets/images/block.png"), library->getImage("assets/images/block.png"));
}

// A preloaded image is kept decoded until it is first asked for; later requests decode the kept
// file bytes again, even once the file is gone, and give the same pixels, and the bitmaps made
// from them match.
TEST_F(AssetLibraryTest, APreloadedImageDecodesAgainAfterItsFirstRequestIsDropped) {
  library->preload("assets/images/block.png");
  // With the file gone, later images can come only from the bytes the library kept.
  std::filesystem::remove(folder.root() + "assets/images/block.png");
  auto first = library->getImage("assets/images/block.png");
  ASSERT_TRUE(first && first->buffer);
  // A copy, because the buffer goes away with the image when it is dropped below.
  const std::vector<uint8_t> pixels = first->buffer->data;
  EXPECT_EQ(library->getImage("assets/images/block.png"), first);  // held by a caller: the same image
  // Watches the image without holding it, so it expires if the caller's pointer was the last.
  std::weak_ptr<kiln::graphics::Image> dropped = first;
  first = nullptr;
  EXPECT_TRUE(dropped.expired());  // the library no longer holds it
  testsupport::WarningRecorder warnings;
  auto again = library->getImage("assets/images/block.png");
  ASSERT_TRUE(again && again->buffer);
  EXPECT_EQ(again->buffer->data, pixels);
  EXPECT_TRUE(library->isPreloaded("assets/images/block.png"));
  auto bitmap = lumo::utils::Assets::getBitmapData("assets/images/block.png", false);
  auto second = lumo::utils::Assets::getBitmapData("assets/images/block.png", false);
  ASSERT_TRUE(bitmap && second);
  // Each request makes its own bitmap, so drawing into one cannot change the other; only their
  // pixels are equal.
  EXPECT_NE(bitmap, second);
  EXPECT_EQ(bitmap->get_width(), 4);
  // All 12 pixels of the picture, 4 wide and 3 high.
  EXPECT_EQ(std::vector<uint32_t>(bitmap->_pixels(), bitmap->_pixels() + 12),
            std::vector<uint32_t>(second->_pixels(), second->_pixels() + 12));
  // The buffer's red, green and blue bytes move below the alpha: 0x33, 0x66 and 0x99 give
  // 0xFF336699.
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF000000u | uint32_t(pixels[0]) << 16 | uint32_t(pixels[1]) << 8 | pixels[2]);
  EXPECT_EQ(warnings.text(), "");
}

// Preloaded sound files are decoded on a thread from the preload on; the display layer's sounds
// take those samples, and undecodable bytes still load (they are bytes) but give no sound.
TEST(AssetLibrarySounds, APreloadedSoundFileIsDecodedOnceOnItsOwnThread) {
  // The embedded sound can be looked up only after the resources are registered.
  resources::registerEmbeddedResources();
  auto beep = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  ASSERT_TRUE(beep);
  AssetFolder folder;
  folder.write("assets/beep.ogg", std::string(beep->begin(), beep->end()));
  // Begins as an Ogg file does but holds no sound, so its bytes load while the decoding fails.
  folder.write("assets/broken.ogg", "OggS but nothing after it");
  folder.writeManifest(R"({"assets": [
      {"id": "music", "path": "assets/beep.ogg", "type": "MUSIC", "preload": true},
      {"id": "sound", "path": "assets/beep.ogg", "type": "SOUND", "preload": true},
      {"id": "broken", "path": "assets/broken.ogg", "type": "MUSIC", "preload": true},
      {"id": "later", "path": "assets/beep.ogg", "type": "SOUND"},
      {"id": "text", "path": "assets/beep.ogg", "type": "BINARY", "preload": true}]})");
  Assets::libraryPaths()["default"] = folder.manifestPath();
  auto library = Assets::loadLibrary("default");
  // Preloads the four entries marked for it; "later" is left out.
  for (const std::string& id : library->preloadIds()) library->preload(id);

  for (const char* id : {"music", "sound"}) {
    SCOPED_TRACE(id);
    // Asked for without settling the library first, so the answer must already hold the thread's
    // finished result.
    const auto* decoded = library->decodedSound(id);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->pcm) << decoded->reason;
    EXPECT_GT(decoded->pcm->frames(), 0);
    EXPECT_EQ(library->decodedSound(id)->pcm, decoded->pcm);  // once, shared by every request
  }
  const auto* broken = library->decodedSound("broken");
  // A failed decode still has an entry, with no samples but a reason. A null entry means that the
  // library did not decode the asset at all.
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->pcm);
  EXPECT_EQ(broken->reason, "it is not Ogg Vorbis data");
  EXPECT_EQ(library->decodedSound("later"), nullptr);  // not preloaded: decoded by whoever asks
  // The same bytes as "music", but the type BINARY: the type decides what is decoded, not the
  // content.
  EXPECT_EQ(library->decodedSound("text"), nullptr);

  Assets::registerLibrary("default", library);
  // Starts after the preloads, so it records only what the display layer's requests say.
  testsupport::WarningRecorder warnings;
  auto music = lumo::utils::Assets::getSound("music", false);
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->isLoaded());
  // A sound decoded on request is as long as the preloaded one made from the same file.
  EXPECT_EQ(music->get_length(), lumo::utils::Assets::getSound("later", false)->get_length());
  auto none = lumo::utils::Assets::getSound("broken", false);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->isLoaded());
  // The whole record: the broken sound gives one warning, the two good ones none.
  EXPECT_EQ(warnings.lines(), (std::vector<std::string>{"lumo.media: the sound data is not playable: it is not Ogg Vorbis data"}));
  Assets::registerLibrary("default", nullptr);
  Assets::libraryPaths().erase("default");
}

// A large preloaded picture is decoded on a thread of its own: its preload returns at once, the
// library settles once the thread is done (a broken file is fatal then, as a failing preload is),
// and what the preparer made of the picture is handed out once; anyone else gets it decoded again.
class ThreadedImages : public testing::Test {
protected:
  void SetUp() override {
    // 160 by 160 pixels of 4 bytes are 102400 bytes, and noise hardly shrinks when compressed, so
    // the file stays large enough for a thread.
    noise = folder.writeNoisePng("assets/noise.png", 160, 160);
    // Keeps the first 33 bytes, the 8 of the signature and the 25 of the header chunk, and the
    // last 12, the end chunk. The size can still be read, but the pixel data between is junk, so
    // the failure comes in the decoding and not before it.
    std::string broken = noise.substr(0, 33) + std::string(noise.size(), 'x') + noise.substr(noise.size() - 12);
    folder.write("assets/broken.png", broken);
    folder.writeManifest(R"({"assets": [
        {"id": "noise", "path": "assets/noise.png", "type": "IMAGE", "preload": true},
        {"id": "broken", "path": "assets/broken.png", "type": "IMAGE", "preload": true}]})");
    Assets::libraryPaths()["default"] = folder.manifestPath();
    library = Assets::loadLibrary("default");
    // Decoded directly, without the library, as the picture to compare its results with.
    decoded = kiln::graphics::Image::fromBytes(std::make_shared<runtime::Bytes>(noise.begin(), noise.end()));
    ASSERT_TRUE(decoded);
    // Below this size the tests would not reach the threaded path they are about.
    ASSERT_GE(library->sizeOf("noise"), AssetLibrary::threadedImageBytes);
    ASSERT_GE(library->sizeOf("broken"), AssetLibrary::threadedImageBytes);
  }
  void TearDown() override {
    Assets::registerLibrary("default", nullptr);
    Assets::libraryPaths().erase("default");
  }
  // settlePreloads does not wait: it answers false while a decode is running, so this asks again
  // until it is done. What it throws for a broken image passes through to the caller.
  void settle() {
    while (!library->settlePreloads()) std::this_thread::yield();
  }

  AssetFolder folder;
  std::string noise;
  std::shared_ptr<AssetLibrary> library;
  std::shared_ptr<kiln::graphics::Image> decoded;  // what the file holds
};

TEST_F(ThreadedImages, APreloadReturnsAtOnceAndTheLibrarySettlesWhenTheThreadIsDone) {
  // Made before the preload, so the thread is held at the gate and the checks up to open() do not
  // depend on its speed.
  testing_assets::DecodeGate gate;
  library->preload("noise");
  // Counts as preloaded from the call on, although no pixels exist yet.
  EXPECT_TRUE(library->isPreloaded("noise"));
  const auto sizes = library->takeNewDecodingSizes();  // from the file's header, once
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].width, 160);
  EXPECT_EQ(sizes[0].height, 160);
  EXPECT_TRUE(library->takeNewDecodingSizes().empty());
  EXPECT_FALSE(library->settlePreloads());  // still at the gate
  gate.open();
  // The gate must be open by now, or this wait would not end.
  auto image = library->getImage("noise");  // waits for the thread
  EXPECT_TRUE(library->settlePreloads());
  ASSERT_TRUE(image && image->buffer);
  EXPECT_EQ(image->buffer->data, decoded->buffer->data);
  // The first result is still held here, so the same image comes back without another decode.
  EXPECT_EQ(library->getImage("noise"), image);
  EXPECT_EQ(library->takePrepared("noise"), nullptr);  // the preparer made nothing
}

TEST_F(ThreadedImages, WhatThePreparerMadeIsHandedOutOnce) {
  int prepared = 0;
  // Stands in for the work done on a decoded picture. It makes a separate copy, so the result can
  // be told from the library's own image, and counts how often it is called.
  auto copyOf = [&prepared](const kiln::graphics::Image& image,
                            const std::shared_ptr<runtime::Bytes>&) -> std::shared_ptr<runtime::Object> {
    ++prepared;
    return runtime::make<kiln::graphics::Image>(std::make_shared<kiln::graphics::ImageBuffer>(*image.buffer));
  };
  {
    testing_assets::DecodeGate gate(copyOf);
    library->preload("noise");
    // An object is offered only after the library has settled, not as soon as a thread could have
    // made it.
    EXPECT_TRUE(library->preparedObjects().empty());  // not settled yet
    gate.open();
    settle();
    ASSERT_EQ(library->preparedObjects().size(), 1u);
    // Prepared objects are handed out as plain runtime objects, so the type has to be asked for.
    auto made = std::dynamic_pointer_cast<kiln::graphics::Image>(library->takePrepared("noise"));
    EXPECT_TRUE(library->preparedObjects().empty());  // taken
    ASSERT_TRUE(made && made->buffer);
    EXPECT_EQ(made->buffer->data, decoded->buffer->data);
    // Taking it gave it away; the library keeps no second reference to hand out.
    EXPECT_EQ(library->takePrepared("noise"), nullptr);
    auto again = library->getImage("noise");  // from the kept file bytes
    ASSERT_TRUE(again && again->buffer);
    EXPECT_NE(again, made);
    EXPECT_EQ(again->buffer->data, decoded->buffer->data);
  }
  // The second decode, for getImage, did not go through the preparer.
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(library->settlePreloads());
}

TEST_F(ThreadedImages, ABrokenLargeFileIsFatalWhenTheLibrarySettles) {
  // Returns without throwing, since the failure is not known until the thread has decoded the
  // file.
  library->preload("broken");  // the decode has not run yet
  // Stays as it is if nothing is thrown, and then fails the check of the message below.
  std::string message = "no error";
  try {
    settle();
  } catch (const runtime::Exception& error) {
    message = error.what();
  }
  EXPECT_EQ(message.rfind("Cannot load the asset \"" + carried("broken") + "\" (" + carried(folder.root() + "assets/broken.png") + "): ", 0), 0u)
      << message;
  // The failure is reported once; after that the library counts as settled and can be asked again.
  EXPECT_TRUE(library->settlePreloads());
}

TEST(Assets, LibraryLoadFailuresNameTheManifest) {
  AssetFolder folder;
  Assets::libraryPaths()["broken"] = folder.manifestPath("broken");
  // Each call loads the library again, so one name can be tried with a missing manifest, a broken
  // one and no path at all.
  auto messageOf = [] {
    try {
      Assets::loadLibrary("broken");
    } catch (const runtime::Exception& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf(), "Cannot read the asset manifest \"" + carried(folder.manifestPath("broken")) + "\": file not found");
  folder.writeManifest("{\"assets\": [}", "broken");
  EXPECT_EQ(messageOf().rfind("Invalid asset manifest \"" + carried(folder.manifestPath("broken")) + "\": ", 0), 0u);
  // A failed load registers nothing under the name.
  EXPECT_EQ(Assets::getLibrary("broken"), nullptr);
  // Clears the shared map and also sets up the last case, a name without a path.
  Assets::libraryPaths().erase("broken");
  EXPECT_EQ(messageOf(), "Cannot load the asset library \"broken\": no manifest path is set for it");
}

// The game's asset root is "./" after the program's folder: what a message names is the path a
// player would type, while the file read is the one the manifest names.
TEST(Assets, MessagesShowAPathWithoutItsFolderDots) {
  AssetFolder folder;
  folder.writePng("assets/images/block.png", 4, 3);
  folder.write("assets/images/broken.png", "\x89PNG\r\n\x1a\n but nothing else");
  folder.writeManifest(R"({"assets": [
      {"id": "block", "path": "assets/images/block.png", "type": "IMAGE"},
      {"id": "gone", "path": "assets/./images/gone.png", "type": "IMAGE"},
      {"id": "broken", "path": "assets/images/broken.png", "type": "IMAGE"}]})");
  folder.writeManifest("{\"assets\": [}", "broken");
  // Gives paths such as "<root>/./manifest/default.json", which lead to the same files but carry a
  // folder dot.
  const std::string root = folder.root() + "./";
  auto fatalOf = [](const std::function<void()>& body) {
    try {
      body();
    } catch (const runtime::Exception& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  std::string error;
  // The file is looked for at the dotted path, while the message shows it without the dot.
  EXPECT_FALSE(AssetManifest::fromFile(root + "manifest/missing.json", error));
  EXPECT_EQ(error, "Cannot read the asset manifest \"" + carried(folder.root() + "manifest/missing.json") + "\": file not found");
  EXPECT_FALSE(AssetManifest::fromFile(root + "manifest/broken.json", error));
  EXPECT_EQ(error.rfind("Invalid asset manifest \"" + carried(folder.root() + "manifest/broken.json") + "\": ", 0), 0u) << error;

  auto manifest = AssetManifest::fromFile(root + "manifest/default.json", error);
  ASSERT_TRUE(manifest) << error;
  // Made straight from the manifest and not registered, so there is no shared state to clear
  // afterwards.
  auto library = runtime::make<AssetLibrary>(manifest);
  testsupport::WarningRecorder warnings;
  // The dotted root must still lead to the file, as only the messages are changed.
  EXPECT_TRUE(library->getImage("block"));
  EXPECT_FALSE(library->getImage("gone"));
  // Two dots disappear here, the one in the root and the one in the entry's own path
  // "assets/./images/gone.png".
  EXPECT_EQ(warnings.text(),
            "kiln: cannot load the asset \"gone\" (" + folder.root() + "assets/images/gone.png): file not found\n");
  EXPECT_EQ(fatalOf([&] { library->preload("broken"); })
                .rfind("Cannot load the asset \"" + carried("broken") + "\" (" + carried(folder.root() + "assets/images/broken.png") + "): ", 0),
            0u);
}

TEST(Assets, RelativePathsLieUnderTheExecutablesFolder) {
  const std::string resolved = Assets::resolvePath("./manifest/default.json");
  // The "./" stays in the resolved path; it is taken out only where a path is shown.
  EXPECT_EQ(resolved, kiln::system::System::applicationDirectory() + "./manifest/default.json");
  EXPECT_EQ(resolved.front(), '/');
  // An absolute path is used as it is.
  EXPECT_EQ(Assets::resolvePath("/abs/manifest/default.json"), "/abs/manifest/default.json");
}

} // namespace
