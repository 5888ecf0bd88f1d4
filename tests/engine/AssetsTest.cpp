#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    root_ = fs::temp_directory_path() / ("graft-assets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write("countrydata/cuba.json", R"({"formatName":"CUBA"})");
    Write("countrydata/peru.json", R"({"formatName":"PERU"})");
    Write("Scenarios/Tutorial.json", "{}");
    Write("README.md", "documentation, not an asset");
    Write("sfx/.hidden.wav", "x");
    // A 2x1 PNG: one red, one transparent (white) pixel.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00,
        0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x18,
        0x00, 0x00, 0x0b, 0xfb, 0x02, 0xfe, 0x6e, 0x7a, 0x89, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
        0x44, 0xae, 0x42, 0x60, 0x82};
    Write("portraitpart/eyes--a.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    // The same image cut after its header: its size reads, its pixels do not.
    Write("portraitpart/eyes--cut.png", std::string(reinterpret_cast<const char*>(png), 33));
    Write("portraitpart/eyes--text.png", "not an image");
    Assets::SetRoot(root_);
  }
  void TearDown() override {
    Assets::SetRoot(GRAFT_ASSET_DIR);
    fs::remove_all(root_);
    ResetStatics();
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  fs::path root_;
};
}  // namespace

TEST_F(AssetsTest, LabelsKeysAndTextResources) {
  auto countries = Assets::List("countrydata");
  ASSERT_EQ(countries.size(), 2u);
  EXPECT_EQ(countries[0].key, "countrydata/cuba.json");
  EXPECT_EQ(countries[0].name, "cuba");
  EXPECT_TRUE(Assets::List("sfx").empty());  // hidden files are not assets
  EXPECT_FALSE(Assets::HasKey("README.md"));
  EXPECT_FALSE(Assets::HasKey("countrydata/../README.md"));  // keys are looked up, never resolved
  EXPECT_FALSE(Assets::LoadText("../" + root_.filename().string() + "/README.md"));
  EXPECT_EQ(Assets::ListTextResources("Scenarios"), std::vector<std::string>{"Tutorial"});
  EXPECT_TRUE(Assets::LoadTextResource("Scenarios/Tutorial"));
  EXPECT_FALSE(Assets::LoadTextResource("Scenarios/../countrydata/cuba"));
}

TEST_F(AssetsTest, TextAssetsOfALabelWithAFailingStep) {
  std::vector<std::string> seen;
  auto ok = Assets::LoadTextAssetsAsync("countrydata", [&](const AssetEntry& e, const std::string&) { seen.push_back(e.name); });
  EXPECT_TRUE(ok.IsDone());
  EXPECT_EQ(seen, (std::vector<std::string>{"cuba", "peru"}));
  auto bad = Assets::LoadTextAssetsAsync("countrydata", [](const AssetEntry& e, const std::string&) {
    if (e.name == "peru") throw std::runtime_error("bad field 'economy'");
  });
  ASSERT_TRUE(bad.IsFaulted());
  try {
    bad.Result();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("countrydata/peru.json"), std::string::npos) << e.what();
  }
  auto none = Assets::LoadTextAssetsAsync("vipleader", [](const AssetEntry&, const std::string&) {});
  EXPECT_TRUE(none.IsFaulted());
}

TEST_F(AssetsTest, TexturesAreDecodedOnceAndTemplatesListedByLabel) {
  auto tex = Assets::LoadTexture("portraitpart/eyes--a.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->GetPixel(0, 0), PackRgba(255, 0, 0, 255));
  EXPECT_EQ(Assets::LoadTexture("portraitpart/eyes--a.png"), tex);  // cached
  EXPECT_FALSE(Assets::LoadTexture("portraitpart/missing.png"));
  Assets::RegisterTemplate("prefab_worldleader", {"worldleader"}, [](GameObject* parent) {
    return GameObject::Create("WorldLeader", parent);
  });
  EXPECT_EQ(Assets::TemplateKeys("worldleader"), std::vector<std::string>{"prefab_worldleader"});
  EXPECT_EQ(Assets::TemplateKeys("prefab_worldleader"), std::vector<std::string>{"prefab_worldleader"});
  EXPECT_TRUE(Assets::TemplateKeys("nothing").empty());
}

// An image is read whole but decoded only when its pixels are first read, and a backend may
// drop them again after uploading: every read sees the file's pixels, at one version.
TEST_F(AssetsTest, ImagePixelsAreMadeWhenFirstReadAndAgainAfterRelease) {
  auto tex = Assets::LoadTexture("portraitpart/eyes--a.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 1);
  EXPECT_FALSE(tex->HasPixelsInMemory());
  const std::vector<std::uint8_t> file = {255, 0, 0, 255, 255, 255, 255, 0};
  const auto version = tex->version();
  EXPECT_EQ(tex->pixels(), file);
  tex->ReleasePixels();
  EXPECT_FALSE(tex->HasPixelsInMemory());
  EXPECT_EQ(tex->GetPixel(0, 0), PackRgba(255, 0, 0, 255));
  EXPECT_EQ(tex->pixels(), file);
  EXPECT_EQ(tex->version(), version);

  // Written pixels are the texture's own: a release keeps them.
  tex->SetPixel(1, 0, PackRgba(0, 0, 255, 255));
  EXPECT_NE(tex->version(), version);
  tex->ReleasePixels();
  EXPECT_EQ(tex->GetPixel(0, 0), PackRgba(255, 0, 0, 255));
  EXPECT_EQ(tex->GetPixel(1, 0), PackRgba(0, 0, 255, 255));
  auto made = Texture::Create(2, 1);
  made->ReleasePixels();  // nothing could make them again
  EXPECT_EQ(made->pixels().size(), 8u);

  LogCapture capture;
  EXPECT_FALSE(Assets::LoadTexture("portraitpart/eyes--text.png"));
  EXPECT_EQ(capture.Count(LogLevel::Error, "portraitpart/eyes--text.png"), 1u);
  // A file whose data breaks after a sound header reads as transparent, and says so once.
  auto cut = Assets::LoadTexture("portraitpart/eyes--cut.png");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 2);
  EXPECT_EQ(cut->pixels(), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(cut->pixels(), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(capture.Count(LogLevel::Error, "portraitpart/eyes--cut.png"), 1u);
}

// Many new images met in one frame are made side by side: each from its own source, once,
// however often it is listed; those already in memory or without a source are left alone.
TEST_F(AssetsTest, PixelsMadeTogetherComeOnceFromEachSource) {
  std::atomic<int> calls[6] = {};
  std::vector<std::shared_ptr<Texture>> textures;
  for (int i = 0; i < 6; ++i)
    textures.push_back(Texture::CreateFromSource(3, 2, "T" + std::to_string(i), [i, &calls](std::vector<std::uint8_t>& px) {
      ++calls[i];
      px.assign(3 * 2 * 4, std::uint8_t(10 * i + 1));
      return i != 5;  // the last cannot be read
    }));
  ASSERT_EQ(textures[4]->GetPixel(0, 0), PackRgba(41, 41, 41, 41));  // already made
  auto plain = Texture::Create(3, 2);
  std::vector<const Texture*> listed;
  for (auto& t : textures) listed.insert(listed.end(), {t.get(), t.get()});
  listed.insert(listed.end(), {plain.get(), nullptr});
  Texture::MakePixelsTogether(listed);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i], 1);
    EXPECT_TRUE(textures[std::size_t(i)]->HasPixelsInMemory());
    const std::uint8_t v = i == 5 ? 0 : std::uint8_t(10 * i + 1);
    EXPECT_EQ(textures[std::size_t(i)]->pixels(), std::vector<std::uint8_t>(24, v));
  }
}

TEST_F(AssetsTest, TextureHandlesShareOneTextureUntilTheLastRelease) {
  const std::string key = "portraitpart/eyes--a.png";
  TextureHandle a = Assets::AcquireTexture(key);
  TextureHandle b = Assets::AcquireTexture(key);
  ASSERT_TRUE(a.Succeeded() && b.Succeeded());
  EXPECT_EQ(a.Result(), b.Result());
  EXPECT_EQ(Assets::TextureClaims(key), 2);
  TextureHandle moved = std::move(b);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(Assets::TextureClaims(key), 2);
  moved.Release();
  moved.Release();  // twice counts once
  EXPECT_EQ(Assets::TextureClaims(key), 1);
  const auto first = a.Result();
  { TextureHandle scoped = std::move(a); }  // a handle that goes releases its claim
  EXPECT_EQ(Assets::TextureClaims(key), 0);
  // Forgotten after the last release: the next claim decodes it again.
  TextureHandle again = Assets::AcquireTexture(key);
  EXPECT_NE(again.Result(), first);
  // A plain load takes the claimed texture, and a claim after it shares the cached one.
  EXPECT_EQ(Assets::LoadTexture(key), again.Result());
  again.Release();
  EXPECT_EQ(Assets::AcquireTexture(key).Result(), Assets::LoadTexture(key));
  // A failed load is a valid handle without a texture and claims nothing.
  TextureHandle missing = Assets::AcquireTexture("portraitpart/missing.png");
  EXPECT_TRUE(missing.IsValid());
  EXPECT_FALSE(missing.Succeeded());
  EXPECT_EQ(Assets::TextureClaims("portraitpart/missing.png"), 0);
  missing.Release();
  EXPECT_FALSE(missing.IsValid());
}
