/*
 * Indexes the files under one root folder by key and serves them as text or textures, and keeps
 * the labels of registered scene templates. The process-wide Catalogue holds all of this state;
 * the first lookup after a start or a Rescan walks the folder, and later lookups use the sorted
 * result. Textures are shared in two ways: LoadTexture caches them until a rescan, while
 * AcquireTexture counts handles and drops its hold with the last release. Both look in the other's
 * map before decoding, so a key has one texture between rescans.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_FALLBACK
#include <stb_image.h>

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Catalogue {
  fs::path root;
  bool scanned = false;
  std::vector<AssetEntry> entries;  // sorted by key
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  // An entry stays only while claims is above 0; the last Release erases it.
  struct Claimed {
    std::shared_ptr<Texture> texture;
    int claims = 0;
  };
  std::map<std::string, Claimed, std::less<>> claimed;  // textures held by handles only
  std::map<std::string, std::vector<std::string>, std::less<>> templateLabels;  // key -> labels
};

// Process configuration, like the data folder: survives ResetStatics.
Catalogue& Cat() {
  // Allocated once and never deleted, so a handle released during static destruction still finds
  // it.
  static Catalogue& c = *new Catalogue;
  if (c.root.empty()) {
    const char* env = std::getenv("GRAFT_ASSETS");
    c.root = env && *env ? fs::path(env) : fs::path(GRAFT_ASSET_DIR);
    // Absolute: a relative path would be read against the data folder by Files.
    c.root = fs::absolute(c.root);
  }
  return c;
}

void Scan() {
  auto& c = Cat();
  if (c.scanned) return;
  // Set before the walk, so a missing folder is logged once and then counts as empty until Rescan.
  c.scanned = true;
  c.entries.clear();
  std::error_code ec;
  if (!fs::is_directory(c.root, ec)) {
    Log::Error("Assets: no assets folder at " + c.root.string());
    return;
  }
  for (auto it = fs::recursive_directory_iterator(c.root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The walk's paths begin with the root as given: the key comes from the names alone,
    // without resolving each file's path on disk (two realpath calls a file).
    fs::path rel = it->path().lexically_relative(c.root);
    // The key uses forward slashes on every platform. A file at <root>/cards/red/a.json gets key
    // "cards/red/a.json", name "a" and label "cards".
    std::string key = rel.generic_string();
    // Skips hidden files and whatever lies in hidden folders, at the top (first character) or
    // deeper ("/.").
    if (key.empty() || key.front() == '.' || key.find("/.") != std::string::npos) continue;
    auto slash = key.find('/');
    if (slash == std::string::npos) continue;  // files at the top are documentation
    if (it->path().extension() == ".md") continue;  // so are READMEs beside the assets
    c.entries.push_back({key, it->path().stem().string(), key.substr(0, slash), it->path()});
  }
  // Find searches by halves and relies on this order.
  std::sort(c.entries.begin(), c.entries.end(), [](auto& a, auto& b) { return a.key < b.key; });
}
}  // namespace

void Assets::SetRoot(fs::path root) {
  // An empty root is not kept: the Cat() call inside Rescan fills it again from GRAFT_ASSETS or
  // the built-in folder.
  Cat().root = root.empty() ? fs::path() : fs::absolute(root);
  Rescan();
}

fs::path Assets::Root() { return Cat().root; }

// Only marks the entries as stale; the next lookup rebuilds them, and pointers returned by Find
// end there. Textures still held outside live on through their shared_ptr. Template labels stay,
// as they do not come from the folder.
void Assets::Rescan() {
  auto& c = Cat();
  c.scanned = false;
  c.textures.clear();
  c.claimed.clear();
}

std::vector<AssetEntry> Assets::List(std::string_view label) {
  Scan();
  std::vector<AssetEntry> out;
  for (auto& e : Cat().entries)
    if (e.label == label) out.push_back(e);
  return out;
}

std::vector<AssetEntry> Assets::ListByPrefix(std::string_view prefix) {
  Scan();
  std::vector<AssetEntry> out;
  for (auto& e : Cat().entries)
    if (e.key.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}

// The pointer leads into the catalogue's vector, so copy what must outlast a rescan.
const AssetEntry* Assets::Find(std::string_view key) {
  Scan();
  auto& v = Cat().entries;
  auto it = std::lower_bound(v.begin(), v.end(), key, [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  return it != v.end() && it->key == key ? &*it : nullptr;
}

bool Assets::HasKey(std::string_view key) { return Find(key) != nullptr || Scene::HasTemplate(key); }

std::optional<std::string> Assets::LoadText(std::string_view key) {
  const AssetEntry* e = Find(key);
  if (!e) return std::nullopt;
  return Files::ReadText(e->path);
}

// Runs the steps in key order and stops at the first failure; steps already done are not undone.
// The label is taken by value so that the coroutine owns it.
Task<void> Assets::LoadTextAssetsAsync(std::string label, std::function<void(const AssetEntry&, const std::string&)> step) {
  auto entries = List(label);
  if (entries.empty()) throw std::runtime_error("No assets found for label '" + label + "'");
  for (auto& e : entries) {
    auto text = Files::ReadText(e.path);
    if (!text) throw std::runtime_error("Failed to read asset '" + e.key + "'");
    try {
      step(e, *text);
    } catch (const std::exception& ex) {
      // Adds the key to the message, since the step's own error need not say which asset it was
      // reading.
      throw std::runtime_error("Asset '" + e.key + "': " + ex.what());
    }
  }
  co_return;
}

namespace {
std::string DecodeFailure() {
  const char* why = stbi_failure_reason();
  return why && *why ? why : "damaged image data";
}

// The image's size from its header now; its pixels from the encoded bytes when first read,
// so an image loaded ahead of its first draw holds only its file in memory.
std::shared_ptr<Texture> DecodeTexture(std::string_view key) {
  const AssetEntry* e = Assets::Find(key);
  if (!e) return nullptr;
  auto bytes = Files::ReadText(e->path);
  if (!bytes) return nullptr;
  int w = 0, h = 0, n = 0;
  // stb takes the length as an int, so the size is checked before the cast.
  if (bytes->size() > std::size_t(std::numeric_limits<int>::max()) ||
      !stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()),
                             &w, &h, &n) ||
      w <= 0 || h <= 0) {
    Log::Error("Assets: cannot decode image '" + e->key + "': " + DecodeFailure());
    return nullptr;
  }
  auto encoded = std::make_shared<const std::string>(std::move(*bytes));
  // Captures copies and not the entry pointer, because the pixels may be read after a rescan has
  // replaced the entries. The encoded bytes are shared, so copying the lambda does not copy the
  // file.
  auto source = [encoded, key = e->key, w, h](std::vector<std::uint8_t>& rgba) {
    int dw = 0, dh = 0, dn = 0;
    // The final 4 asks for RGBA whatever channels the file has, which the byte count below depends
    // on.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(encoded->data()),
                                                  static_cast<int>(encoded->size()), &dw, &dh, &dn, 4);
    // The texture was already created with the header's w and h, so pixels of another size are
    // refused and rgba stays untouched.
    if (!pixels || dw != w || dh != h) {
      Log::Error("Assets: cannot decode image '" + key + "': " + (pixels ? std::string("not the size its header gave") : DecodeFailure()));
      stbi_image_free(pixels);
      return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
  };
  return Texture::CreateFromSource(w, h, e->name, std::move(source));
}
}  // namespace

std::shared_ptr<Texture> Assets::LoadTexture(std::string_view key) {
  auto& c = Cat();
  if (auto it = c.textures.find(key); it != c.textures.end()) return it->second;
  // A texture held by handles becomes the cached one: one texture per key.
  auto claimed = c.claimed.find(key);
  auto tex = claimed != c.claimed.end() ? claimed->second.texture : DecodeTexture(key);
  // A failure is not cached: the next call for the same key tries the file again.
  if (tex) c.textures.emplace(std::string(key), tex);
  return tex;
}

Task<std::shared_ptr<Texture>> Assets::LoadTextureAsync(std::string key) { co_return LoadTexture(key); }

TextureHandle Assets::AcquireTexture(std::string_view key) {
  auto& c = Cat();
  TextureHandle handle;
  handle.key_ = std::string(key);
  handle.valid_ = true;
  // operator[] inserts an empty entry for a new key; if no texture can be had, it is erased again
  // below so that no entry without claims stays behind.
  auto& claim = c.claimed[handle.key_];
  if (!claim.texture) {
    auto cached = c.textures.find(key);
    claim.texture = cached != c.textures.end() ? cached->second : DecodeTexture(key);
  }
  if (!claim.texture) {
    if (claim.claims == 0) c.claimed.erase(handle.key_);
    return handle;  // valid, without a texture: the holder still releases it
  }
  ++claim.claims;
  handle.texture_ = claim.texture;
  return handle;
}

Task<TextureHandle> Assets::AcquireTextureAsync(std::string key) { co_return AcquireTexture(key); }

// Counts handles only; a texture held just by LoadTexture's cache gives 0.
int Assets::TextureClaims(std::string_view key) {
  auto& c = Cat();
  auto it = c.claimed.find(key);
  return it == c.claimed.end() ? 0 : it->second.claims;
}

TextureHandle::TextureHandle(TextureHandle&& other) noexcept
    : key_(std::move(other.key_)), texture_(std::move(other.texture_)), valid_(other.valid_) {
  // The claim moves with the handle and the count stays the same; clearing valid_ keeps the source
  // from releasing it too.
  other.valid_ = false;
  other.texture_.reset();
}

TextureHandle& TextureHandle::operator=(TextureHandle&& other) noexcept {
  if (this != &other) {
    // Gives up the claim held so far before taking over the other one. Without the self check
    // above, assigning a handle to itself would drop its own claim.
    Release();
    key_ = std::move(other.key_);
    texture_ = std::move(other.texture_);
    valid_ = other.valid_;
    other.valid_ = false;
    other.texture_.reset();
  }
  return *this;
}

// Clearing valid_ first makes a second call do nothing. With two handles on a key, the first
// release takes claims from 2 to 1 and the second erases the entry. The texture comparison keeps a
// handle from before a rescan from counting down the claims on a newly decoded texture of the same
// key.
void TextureHandle::Release() {
  if (!valid_) return;
  valid_ = false;
  if (!texture_) return;
  auto& c = Cat();
  auto it = c.claimed.find(key_);
  // Only a claim on the texture the catalogue still holds counts (a rescan forgets them all).
  if (it != c.claimed.end() && it->second.texture == texture_ && --it->second.claims <= 0) c.claimed.erase(it);
  texture_.reset();
}

std::optional<std::string> Assets::LoadTextResource(std::string_view path) {
  // The first key that exists wins: "ui/help" tries "ui/help.json", then "ui/help.txt", then the
  // path as given. If that file cannot be read, the later ones are not tried.
  for (const char* ext : {".json", ".txt", ""}) {
    std::string key = std::string(path) + ext;
    if (Find(key)) return LoadText(key);
  }
  return std::nullopt;
}

std::vector<std::string> Assets::ListTextResources(std::string_view folder) {
  std::string prefix = std::string(folder);
  // The slash ends the folder name, so "text/de" does not also match "text/de_old/a.txt".
  // Subfolders are included, and since names drop the extension, a.json and a.txt both give "a".
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> names;
  for (auto& e : ListByPrefix(prefix)) names.push_back(e.name);
  return names;
}

void Assets::RegisterTemplate(std::string key, std::vector<std::string> labels, Scene::TemplateBuilder builder) {
  // Must come before the next line, which moves key away. Registering a key again replaces its
  // labels.
  Cat().templateLabels[key] = std::move(labels);
  Scene::RegisterTemplate(std::move(key), std::move(builder));
}

std::vector<std::string> Assets::TemplateKeys(std::string_view label) {
  std::vector<std::string> keys;
  // A template matches by its own key or by one of its labels, and is listed once even if both
  // match; the map yields the keys in sorted order.
  for (auto& [key, labels] : Cat().templateLabels)
    if (key == label || std::find(labels.begin(), labels.end(), label) != labels.end()) keys.push_back(key);
  return keys;
}

Task<std::vector<std::string>> Assets::LoadTemplateKeysAsync(std::string label) { co_return TemplateKeys(label); }

}  // namespace engine
