// The OpenGL 3.3 core renderer. Per screen frame:
//   glow first: the opaque meshes of each view at 1/4 size, keeping only what is brighter
//     than the threshold (emission, intensities up to ~6; stored as a quarter of the
//     excess in 8 bits), then blurred; skipped when no mesh in view can glow
//   scene of each screen camera straight into the window's framebuffer:
//     opaque meshes (sorted by material and mesh) -> outlines (stencil) -> decals
//     -> transparent meshes, lines and particles (back to front)
//   the blurred glow added over the cells near something that glows
//   -> 2D overlay (UI) on top.
// (On a software renderer a full-size high-range scene and its copy to the window cost
// more than the whole scene, hence the glow drawn apart; and drawing it before the scene
// means sampling it never waits for the scene to finish.)
// Meshes are drawn instanced: renderers sharing mesh, material and textures go in one
// call, each instance carrying its matrix and its resolved per-renderer properties.
// Render-to-texture draws the same scene passes straight into an RGBA8 target, without
// glow, then the overlay for that camera, and reads the pixels back.
//
// Each camera's renderers are gathered and turned into instances once per frame; the glow
// and the scene passes draw from that.
//
// In this file, in order: property ids and GL helpers (programs, meshes, textures,
// targets); per-draw records; the renderer class; set-up; uploads and purging; light and
// instances; lines and particles; the scene passes (target, view, gather, instances,
// opaque, outlines, decals, transparent); the overlay; the glow; RenderFrame;
// render-to-texture; read-back.
#include "engine/platform/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <unordered_map>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GlShaders.h"
#include "engine/platform/TextureLevels.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRuns2D.h"
#include "engine/render/FacingBins.h"
#include "engine/render/GlowCover.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLevels.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ChainStamps.h"
#include "engine/scene/GameObject.h"

namespace engine::platform {
namespace {

struct Ids {
  int baseColor = ShaderProperty::Id("_BaseColor");
  int color = ShaderProperty::Id("_Color");
  int baseMap = ShaderProperty::Id("_BaseMap");
  int mainTex = ShaderProperty::Id("_MainTex");
  int emission = ShaderProperty::Id("_EmissionColor");
  int textureA = ShaderProperty::Id("_TextureA");
  int textureB = ShaderProperty::Id("_TextureB");
  int blend = ShaderProperty::Id("_Blend");
  int flowColor = ShaderProperty::Id("_FlowColor");
  int flowDirection = ShaderProperty::Id("_FlowDirection");
  int flowSpeed = ShaderProperty::Id("_FlowSpeed");
  int flowFrequency = ShaderProperty::Id("_FlowFrequency");
  int flowWidth = ShaderProperty::Id("_FlowWidth");
  int flowIntensity = ShaderProperty::Id("_FlowIntensity");
  int objectFlowAxis = ShaderProperty::Id("_ObjectFlowAxis");
  int useWorldFlowAxis = ShaderProperty::Id("_UseWorldFlowAxis");
  int worldFlowAxis = ShaderProperty::Id("_WorldFlowAxis");
  int worldFlowScale = ShaderProperty::Id("_WorldFlowScale");
  int flowOffset = ShaderProperty::Id("_FlowOffset");
};
const Ids& PropIds() {
  static const Ids ids;
  return ids;
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Program {
  GLuint id = 0;
  std::uint64_t pass = 0;  // the mesh pass whose uniforms it holds
  bool failed = false;     // did not build: draws with it are skipped
  std::unordered_map<const char*, GLint> locations;  // keyed by the literal's address
  GLint operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    locations.emplace(name, loc);
    return loc;
  }
  bool Build(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
      glDeleteShader(v);
      return false;
    }
    id = glCreateProgram();
    ++Graphics::programsHeld;
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      error = std::string("program link failed: ") + log;
      return false;
    }
    // A merged mesh's member table: the renderer binds each batch's range at point 0.
    if (GLuint block = glGetUniformBlockIndex(id, "Members"); block != GL_INVALID_INDEX)
      glUniformBlockBinding(id, block, 0);
    return true;
  }
  // A program built on first use from these sources, the vertex shader's defines after its
  // first line (a failure is logged, and draws with it are skipped).
  const char* vertexSource = nullptr;
  const char* fragmentSource = nullptr;
  std::string vertexDefines;
  Program& Ready() {
    if (id || failed || !vertexSource) return *this;
    return BuildVariant(vertexSource, fragmentSource, vertexDefines, "");
  }
  // A variant of two sources: each gets its defines after its first line (the #version).
  // Built once; a failure is logged, and draws with it are skipped.
  Program& BuildVariant(std::string vs, std::string fs, const std::string& vsDefines, const std::string& fsDefines) {
    if (id || failed) return *this;
    vs.insert(vs.find('\n') + 1, vsDefines);
    fs.insert(fs.find('\n') + 1, fsDefines);
    std::string error;
    if (!Build(vs.c_str(), fs.c_str(), error)) Fail(error);
    return *this;
  }
  void Fail(const std::string& error) {
    Log::Error(error);
    Release();
    failed = true;
  }
  void Release() {
    if (id) {
      glDeleteProgram(id);
      --Graphics::programsHeld;
    }
    id = 0;
    pass = 0;
    locations.clear();
  }
  // Whether the program builds (a failure is logged), without keeping it: a software driver
  // holds about a megabyte for each linked program, and several are drawn with only now and
  // then. Ready() builds it again when it is first drawn with.
  bool Builds() {
    if (id) return true;
    Ready();
    const bool built = id != 0;
    Release();
    failed = false;
    return built;
  }
};

// A mesh lying in one plane whose texture coordinates are affine in its positions (the
// sea's tiled plane): uv = (dot(du, p - point), dot(dv, p - point)) + uv0, in object space.
struct PlaneMapping {
  bool known = false;
  glm::vec3 point{0.0f}, normal{0.0f, 1.0f, 0.0f}, du{0.0f}, dv{0.0f};
  glm::vec2 uv0{0.0f};
};

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::uint32_t version = 0;
  GLsizei count = 0;
  // The triangles facing down (see FacingBins.h) come last, each part in the mesh's order:
  // an opaque draw whose every instance they face away from draws only the first `upCount`
  // indices (under a figure, its feet and the underside of its head never face the camera
  // above it).
  GLsizei upCount = 0;
  FacingGroup downward;  // in the mesh's own space
  bool flat = false;  // every triangle's three normals are one: lit per vertex
  PlaneMapping plane;  // see PlaneOf
};

struct GpuTexture {
  std::weak_ptr<Texture> source;
  GLuint id = 0;
  std::uint32_t version = 0;
  std::uint64_t usedFrame = 0;
  glm::vec3 brightest{1.0f};  // the largest red, green and blue of any texel
  bool mips = false;          // has smaller levels, picked per pixel
  GLint wrap = GL_CLAMP_TO_EDGE;
  int width = 0, height = 0;  // of the storage uploaded last
  bool alphaOnly = false;     // kept as one channel, read as white with that alpha
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  GLenum format = GL_RGBA8;
  bool withDepth = false;
  void Ensure(int w, int h, GLenum fmt, bool depthStencil) {
    if (fbo && w == width && h == height && fmt == format) return;
    Release();
    width = w;
    height = h;
    format = fmt;
    withDepth = depthStencil;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, w, h, 0, GL_RGBA, fmt == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depthStencil) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
  }
};

struct Instance {
  glm::mat4 model;
  glm::vec4 base, emission, flowColor, flowParams, flowParams2, objectAxis, worldAxis;
};

struct MeshGroup {
  MeshRenderer* first;  // the renderer whose mesh, material and textures the group shares
  std::shared_ptr<Texture> a, b;
  std::uint32_t firstInstance, count;
  int mode;  // the kind of surface program
  std::shared_ptr<Mesh> mesh;  // what is drawn: first's mesh or one of its levels
};

// Static renderers drawn as one: same material, texture, layer and order, bounds centred in
// one cell of the map (so that culling still drops what is out of view).
constexpr float kBatchCell = 16.0f;
struct BatchKey {
  std::shared_ptr<Material> material;
  std::shared_ptr<Texture> texture;
  int layer = 0, order = 0;
  glm::ivec2 cell{0};
  int part = 0;  // of a cell's renderers too many for one member table
  auto CellTie() const { return std::tuple(material.get(), texture.get(), layer, order, cell.x, cell.y); }
  auto Tie() const { return std::tuple_cat(CellTie(), std::tuple(part)); }
  bool operator<(const BatchKey& o) const { return Tie() < o.Tie(); }
};

// One merged mesh: world-space vertices, each carrying its member's row in the member table
// (base colour, emission, flags; a range of the renderer's table buffer), so colours change
// without a rebuild.
struct StaticBatch {
  struct Member {
    MeshRenderer* renderer;  // compared, never read, once it has left the registry
    // Held, not borrowed: a level made after the member has left (a later view's, or the
    // glow pass's) still reads its mesh, and the renderer that owned it may be gone.
    std::shared_ptr<Mesh> mesh;
    std::uint32_t version;
    glm::mat4 model;
    Bounds bounds;
  };
  // The merged mesh at one level of detail: each member at its coarsest level within
  // `error` (its own mesh at the first rung). Made when a view first draws it.
  // Its triangles lie in groups by their facing (see FacingBins.h), each group in member
  // order; the walls' bins are cut in slabs across the way they face, ordered along it, so
  // that the walls facing away from an eye are a tail of their bin; the floors and ceilings in
  // runs of neighbouring triangles. A view draws the groups in view that do not face away
  // from it.
  struct Rung {
    float error = 0.0f;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    struct Group {
      FacingGroup facing;
      GLsizei first, count;
      std::uint32_t firstRun, runs;  // its members' runs
      // Whether each triangle has its three corners at one height, between these: there a
      // pixel's texel span is bounded, so the projected textures can be read without picking
      // a level (see LevelFreeSamplers).
      bool level = true;
      float lowest = std::numeric_limits<float>::infinity(), highest = -std::numeric_limits<float>::infinity();
    };
    struct MemberRun {
      std::uint32_t member;
      GLsizei first, count;
    };
    std::vector<Group> groups;
    std::vector<MemberRun> memberRuns;
    // Every vertex with this one normal and no texture coordinates (the map's land and
    // borders): the vertices hold only their position and member row, and the normal and
    // coordinates are the attributes' constant values, which the vertex shader reads the same.
    bool compact = false;
    glm::vec3 normal{0.0f};
    bool Made() const { return vao != 0; }
  };
  BatchKey key;
  std::vector<Rung> rungs;  // finest first
  std::vector<Member> members;
  std::unordered_map<const MeshRenderer*, std::uint32_t> slotOf;
  std::vector<glm::vec4> table;  // two vectors per member
  GLintptr tableOffset = 0;       // in the table buffer, this frame
  bool built = false;
  GLsizei count = 0;  // indices at full detail
  Bounds bounds;
  bool flat = false;      // every triangle's three normals are one: lit per vertex
  std::size_t shown = 0;  // members drawn this frame
  bool anyGlow = false;
  std::size_t glowing = 0;  // members that may glow this frame
  std::size_t RungWithin(float error) const {
    std::size_t k = 0;
    while (k + 1 < rungs.size() && rungs[k + 1].error <= error) ++k;
    return k;
  }
  bool Shown(std::size_t row) const { return table[row * 2 + 1].w > 0.5f; }
  bool Glows(std::size_t row) const { return table[row * 2 + 1].w > 1.5f; }
};

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct Plane {
  glm::vec3 n;
  float d;
};

// Where a mesh renderer stands this frame, worked out once: its world matrix walks every
// parent, and the batches, the gathering of each view and the instances all read it.
struct Placed {
  MeshRenderer* renderer = nullptr;  // null: not a mesh renderer, or one without a mesh
  bool batchable = false;
  glm::mat4 model{1.0f};
  Bounds bounds;
};

// One thing to draw in the transparent pass, in order.
struct TransparentItem {
  Renderer* renderer;
  const Placed* placed;  // a mesh: where it stands; else null
  float distance;
  int queue;
  int order;
  int group;  // a mesh: its single-instance group in the view's transparent groups; else -1
};

struct SpriteRun {
  std::shared_ptr<Texture> texture;
  glm::vec4 tint;
  std::uint32_t first, count;
  // No texture, and full alpha at every vertex and in the tint: blending gives the colour
  // itself, so it is drawn without reading what lies under it.
  bool opaque;
};

struct Op {
  int mesh = -1;  // a transparent mesh group, or
  int run = -1;   // a sprite run
};

class GlRendererImpl final : public GlRenderer {
 public:
  bool Init(std::string& error);
  bool FinishSetUp(std::string& error) override;
  void RenderFrame() override;
  void RenderToTexture(Camera& camera, RenderTexture& target) override;
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  std::function<void()> SetPresenter(std::function<void()> presentPrevious) override {
    std::swap(presenter_, presentPrevious);
    return presentPrevious;
  }

 private:
  struct View {
    glm::mat4 viewProj;
    glm::vec3 position, right, up, forward;
    int width, height;
    Plane planes[6];
    std::uint32_t mask;
    // Perspective views: the focal length in pixels and the rays through the screen's corners
    // (unit length); 0 for orthographic ones.
    float focalPixels = 0.0f;
    glm::vec3 cornerRays[4];
  };

  // What one camera draws this frame: gathered and turned into instances once, then drawn
  // by the glow pass and by the scene passes.
  struct ViewDraw {
    const Camera* camera = nullptr;
    View view;
    std::vector<const Placed*> opaque;         // sorted by queue, order, material, mesh
    std::vector<TransparentItem> transparent;  // in drawing order
    std::vector<MeshGroup> groups;             // the opaque meshes, instanced
    std::vector<MeshGroup> glowGroups;         // those of them that may glow
    std::vector<MeshGroup> transparentGroups;  // one per transparent mesh
    std::vector<StaticBatch*> batches;            // the static batches in view
    std::vector<const StaticBatch*> glowBatches;  // those with a member that may glow
    bool glows = false;
    float levelError = 0.0f;  // world units a coarser level may stray (see MeshLevels.h)
    // The same for the glow pass, whose pixels are four times as wide: what it draws is
    // blurred over several of them.
    float glowLevelError = 0.0f;
    // The view's first decal, laid over its receivers by the opaque pass itself; any
    // further decals are drawn by the decal pass.
    DecalProjector* decal = nullptr;
    glm::mat4 worldToDecal{1.0f};
  };

  // The passes, in the order a frame runs them.
  static bool InMask(std::uint32_t mask, const GameObject& object);
  void BeginTarget(const Camera& camera, int width, int height);
  static View MakeView(const Camera& camera, int width, int height);
  void Gather(ViewDraw& d);
  void BuildInstances(ViewDraw& d, bool withGlow);
  struct KeptLevel {
    float error;
    std::uint64_t frame;
  };
  // The error the view allows its levelled meshes this frame on a target `height` pixels
  // tall, kept per camera in `keptLevels` (one for the scenes, one for the glow passes).
  float LevelErrorOf(const ViewDraw& d, const Camera& camera, int height,
                     std::unordered_map<const Camera*, KeptLevel>& keptLevels);
  std::unordered_map<const Camera*, KeptLevel> keptLevel_, keptGlowLevel_;
  void Prepare(ViewDraw& d, const Camera& camera, int width, int height, bool withGlow);
  void UploadInstances();
  void DrawOpaque(const ViewDraw& d);
  static bool DrawsDecal(const View& v, const DecalProjector& decal);
  static glm::mat4 DecalToWorld(const DecalProjector& decal);
  void SetDecal(Program& program, const ViewDraw& d);
  void DrawOutlines(const View& v);
  void DrawDecals(const ViewDraw& d);
  void DrawTransparent(const ViewDraw& d);
  // Clears and draws a prepared view into the bound framebuffer.
  void DrawScene(const ViewDraw& d);
  // The 2D overlay of one target: its runs are built again, and its vertices uploaded,
  // only when the list differs from the one drawn last (which holds its textures till then).
  struct OverlayTarget {
    GLuint vao = 0, vbo = 0;
    DrawList2D drawn;
    DrawRuns2D runs;
    std::uint32_t from = 0;
    bool uploaded = false;
  };
  void InitOverlayTarget(OverlayTarget& t);
  // Draws the overlay list built for `context`, from index `from` on (what lies under a
  // covering quad is left out).
  void DrawOverlay(const OverlayContext& context, OverlayTarget& target, std::uint32_t from = 0);
  Program* OverlayProgram(const DrawRun2D& run);
  bool Visible(const View& v, const Bounds& b) const;
  GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture>& texture, bool repeat = false);
  void MakeLevelsLeftOut();
  // Uploads the smaller levels of the texture bound, made from its level 0 `texels` (one or
  // four bytes a texel); `same` when the texture already holds levels of this size.
  static void UploadLevels(const std::vector<std::uint8_t>& texels, int width, int height, bool alphaOnly, bool same);
  // The largest red, green and blue a texture gives (white for none), for the glow's bound.
  glm::vec3 Brightest(const std::shared_ptr<Texture>& texture);
  // Whether a surface of this colour and texture may be brighter than the glow threshold
  // somewhere: at full light (unless unlit) plus `extra`. An upper bound, so nothing that
  // glows is left out.
  bool MayGlow(const glm::vec4& base, const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b,
               bool unlit, float extra);
  // The sun of this frame: direction and colour (no GL).
  void ReadLight();
  void SetLight(Program& program);
  // What the batch vertex shaders are given before their source: the table's length.
  std::string TableDefines() const {
    return "#define TABLE_ROWS " + std::to_string(tableBytes_ / sizeof(glm::vec4)) + "\n" + glsl::kMemberTable;
  }
  // The surface programs, one per kind of surface (built on first use).
  int SurfaceKey(int mode, bool hasMap, bool flat) const;
  Program& Surface(Program& program, const char* vertex, int key);
  Program& MeshProgram(int mode, bool hasMap, bool flat);
  Program& BatchProgram(bool unlit, bool hasMap, bool flat);
  static int ModeOf(ShaderKind kind);
  // Starts a run of mesh draws for one view: the programs take the view's uniforms (light,
  // matrix, glow or scene, decal) when first used in it.
  void BeginMeshPass(const ViewDraw& d, bool glowPass);
  Program& UseSurface(Program& program);
  static bool Batchable(const MeshRenderer& r);
  static bool BatchKeyOf(const Placed& p, BatchKey& key);
  // Fills placed_, one entry per renderer of the registry, in its order.
  void Survey();
  std::vector<Placed> placed_;
  // What Survey worked out for the renderer at each index the frame before, and from what:
  // kept while the renderer, its mesh and the stamps up its transform's chain are the same.
  struct Surveyed {
    const Renderer* renderer = nullptr;
    std::uint64_t mesh = 0;
    std::uint32_t meshVersion = 0;
    ChainStamps chain;
    glm::mat4 model{1.0f};
    Bounds bounds;
  };
  std::vector<Surveyed> surveyed_;
  void UpdateBatches();
  void BuildBatch(StaticBatch& b, const std::vector<const Placed*>& members);
  // Makes rung `level` of a batch whose members are all alive (as they are in the frame that
  // sorted them into it).
  void MakeRung(StaticBatch& b, std::size_t level);
  void ReleaseBatch(StaticBatch& b);
  // The member tables of every batch, one after another in one uniform buffer, bound a
  // batch's range at a time: the largest block the driver takes (at most 64 KiB) and the
  // members it holds, and how a range's start must be aligned.
  void UploadTables();
  void BindTable(const StaticBatch& b);
  GLuint tableBuffer_ = 0;
  std::size_t tableBytes_ = 0, tableMembers_ = 0, tableAlign_ = 16;
  std::vector<glm::vec4> tables_, tablesUploaded_;
  void DrawBatch(const StaticBatch& b, bool glowPass);
  std::vector<GLsizei> drawCounts_;  // the index runs a batch draws
  std::vector<const void*> drawOffsets_;
  std::vector<const StaticBatch::Rung::Group*> drawGroups_;  // the groups of a batch in view
  // The renderer's instance, its textures and the kind of surface program that draws it.
  Instance MakeInstance(const Placed& p, std::shared_ptr<Texture>& outA, std::shared_ptr<Texture>& outB, int& mode);
  void DrawGroup(const MeshGroup& g, bool transparent);
  // Whether the downward-facing tail of the group's mesh faces away from the eye in every
  // instance, which then leaves it out.
  bool DownwardFacesAway(const MeshGroup& group, const GpuMesh& g) const;
  // On a plane the most texels of a texture any pixel spans can be bounded; where it stays
  // under the point at which the nearest-level filter would pick a smaller level, the draw
  // samples that texture with a sampler that picks no level at all (the same texels, without
  // the per-pixel level selection). Binds such samplers for the group's textures, the cookie
  // and the decal, and returns the texture units it bound them on.
  unsigned PlaneSamplers(const MeshGroup& group, const GpuMesh& g);
  // A plane in world space, with the gradients of a mesh's texture coordinates along it.
  struct WorldPlane {
    glm::vec3 point, normal, du, dv;
  };
  // Binds the samplers without levels for the textures that no pixel of the pass on any of
  // the planes can read past their full-size level: the maps (following du and dv; null for
  // none), the cookie and the decal. Returns the texture units it bound them on.
  unsigned LevelFreeSamplers(const std::vector<WorldPlane>& planes, const std::shared_ptr<Texture> (&maps)[2]);
  static void UnbindSamplers(unsigned units);
  // The most texels a pixel of the view spans on the plane through `point` with unit
  // `normal`, for a texture whose coordinates change by `gu` and `gv` texels per world unit
  // (infinity when it cannot be bounded).
  static float TexelsPerPixel(const View& v, glm::vec3 point, glm::vec3 normal, glm::vec3 gu, glm::vec3 gv);
  GLuint levelFree_[2] = {0, 0};  // samplers without levels: clamped, repeating
  void BuildLine(const View& v, LineRenderer& line);
  void BuildParticles(const View& v, ParticleSystem& ps);
  // Returns true when a new run was started, false when merged into the last one.
  bool AddSpriteRun(const std::shared_ptr<Texture>& tex, const glm::vec4& tint, std::uint32_t first, bool mayMerge);
  void Purge();

  std::map<BatchKey, StaticBatch> batches_;
  // Indexed by SurfaceKey: kind, base map, cookie, decal, lit per vertex.
  std::array<Program, 128> mesh_, batch_;
  // Sprites with a texture, and lines and sprites without one (a texture read a pixel less).
  Program outline_, decal_, decalBatch_, sprite_, plainSprite_, blur_;
  // The overlay's programs by kind (plain, texture, halftone) and by one colour a triangle
  // or blended colours; built when first drawn but for the two the loading screen needs.
  std::array<Program, 6> overlay_;
  Program& Overlay(int kind, bool oneColourEach);
  struct MeshPass {
    const ViewDraw* d = nullptr;
    bool glow = false;
    std::uint64_t id = 0;
  } pass_;
  GLuint white_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteIbo_ = 0;
  OverlayTarget screenOverlay_, textureOverlay_;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  Target bloomA_, bloomB_, rtTarget_;
  std::vector<ViewDraw> views_;  // the screen cameras of this frame, in depth order
  ViewDraw textureView_;         // the camera drawing into a texture
  std::vector<Op> ops_;
  bool glowCleared_ = false;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::function<void()> presenter_;
  bool presented_ = false;  // this frame called the presenter
  // Before the first drawing into the window's back buffer in a frame.
  void PresentPrevious() {
    if (presented_) return;
    presented_ = true;
    if (presenter_) presenter_();
  }
  // Draws the view's glowing meshes into the quarter-size glow target.
  void GlowOf(const ViewDraw& d);
  // The glow is blurred and added cell by cell, only over cells of the glow target near a
  // texel that glows (rows from the bottom of the frame). Small cells: a leader's head glows
  // a little, and every pixel of a marked cell costs a texture read.
  static constexpr int kCellTexels = 2;
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint8_t> glowTiles_;
  // Marks the cells from what the glow pass drew (read back from its target): what may glow
  // by its colour often stays under the threshold on every pixel. Returns whether any did.
  bool MarkGlowTiles();
  std::vector<std::uint32_t> glowTexels_;
  // The marked cells, each run of them along a row grown by `grow` (clip units, x and y), as
  // triangles in clip space covering each pixel once; into tileVbo_. Returns the vertex count.
  GLsizei UploadGlowQuads(glm::vec2 grow);
  std::vector<float> quads_;
  GLuint tileVao_ = 0, tileVbo_ = 0;
  Program tile_;
  std::vector<SpriteVertex> spriteVerts_;
  std::vector<std::uint32_t> spriteIdx_;
  std::vector<SpriteRun> runs_;
  DrawList2D overlayList_;
  std::uint64_t frames_ = 0;
  // A frame that puts something new on the GPU (a program, mesh, texture or merged mesh)
  // makes the software driver compile code for it, whose working memory, megabytes, it
  // frees again. The heap keeps such freed pages resident; they are handed back at the end
  // of the frame (1 to 4 ms of walking the heap): after each such frame of the first
  // kTrimFrames, when the compiles crowd, then at most once every kTrimFrames frames.
  void GiveBackFreedMemory();
  bool newOnGpu_ = false;
  int programsSeen_ = 0;
  std::uint64_t trimmedFrame_ = 0;
  static constexpr std::uint64_t kTrimFrames = 30;
  // An image with a pixel source not drawn for this many frames gives up its GPU copy.
  static constexpr std::uint64_t kIdleFrames = 600;
  // While the first frame is drawn under a cover, textures are uploaded without their
  // smaller levels (only smaller drawings read them, and that frame draws none);
  // these are the textures whose levels are made as the next frame begins.
  bool levelsLater_ = false;
  std::vector<std::uint64_t> withoutLevels_;
  FrameStats stats_;
  // Light of the scene being drawn.
  glm::vec3 lightDir_{0, 1, 0}, lightColor_{0.0f};
  Light* sun_ = nullptr;
};

bool GlRendererImpl::Init(std::string& error) {
  // Only the overlay's programs now: the first picture (the loading screen) needs no other,
  // and each build costs the software driver time before that picture. FinishSetUp builds
  // the rest; the surface kinds are built when first drawn (each compiled program costs
  // memory in a software driver).
  const std::pair<Program*, std::pair<const char*, const char*>> sources[] = {
      {&outline_, {glsl::kOutlineVertex, glsl::kFlatFragment}},
      {&decal_, {glsl::kDecalVertex, glsl::kDecalFragment}},
      {&decalBatch_, {glsl::kDecalBatchVertex, glsl::kDecalFragment}},
      {&sprite_, {glsl::kSpriteVertex, glsl::kSpriteFragment}},
      {&plainSprite_, {glsl::kSpriteVertex, glsl::kPlainSpriteFragment}},
      {&blur_, {glsl::kTileVertex, glsl::kBlurFragment}},
      {&tile_, {glsl::kTileVertex, glsl::kCompositeFragment}},
  };
  for (const auto& [program, source] : sources) {
    program->vertexSource = source.first;
    program->fragmentSource = source.second;
  }
  GLint blockBytes = 0, align = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  tableBytes_ = std::size_t(std::clamp(blockBytes, 16384, 65536)) / 32 * 32;  // 16 KiB at least in GL 3.3
  tableMembers_ = tableBytes_ / 32;
  tableAlign_ = std::size_t(std::max(align, 16));
  decalBatch_.vertexDefines = TableDefines();
  if (!Overlay(0, true).id || !Overlay(1, true).id) {
    error = "the interface's shaders did not build (the log says why)";
    return false;
  }
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glGenBuffers(1, &spriteIbo_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, color));

  InitOverlayTarget(screenOverlay_);
  InitOverlayTarget(textureOverlay_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &tileVao_);
  glBindVertexArray(tileVao_);
  glGenBuffers(1, &tileVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, tileVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glBindVertexArray(0);

  // Faces whose (b - a) x (c - a) points at the viewer appear clockwise in this frame.
  glFrontFace(GL_CW);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "GL error " + std::to_string(err) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Whether each triangle's three normals are one, so that the sun's angle worked out per
// vertex is the angle at every pixel (a matrix turns equal normals into equal normals).
// Vertices without a normal face up.
static bool FlatShaded(const Mesh& mesh) {
  auto normal = [&](std::uint32_t i) { return i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0); };
  const auto& idx = mesh.indices;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec3 a = normal(idx[i]);
    if (a != normal(idx[i + 1]) || a != normal(idx[i + 2])) return false;
  }
  return true;
}

// The largest factor by which a matrix stretches a length.
static float ScaleOf(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

static float DistanceTo(const glm::vec3& point, const Bounds& b) {
  return glm::length(glm::max(glm::abs(point - b.center) - b.extents, glm::vec3(0.0f)));
}

// The level of a placed mesh that a view allowing `error` world units draws.
static const std::shared_ptr<Mesh>& DrawnMesh(const Placed& p, float error) {
  const std::shared_ptr<Mesh>& mesh = p.renderer->mesh;
  if (mesh->levels.empty() || error <= 0.0f) return mesh;
  const float scale = ScaleOf(p.model);
  return scale > 0.0f ? mesh->LevelWithin(error / scale, mesh) : mesh;
}

// A broken shader stops the start here rather than leaving a kind of drawing out later; none
// of the programs is kept (each is built when first drawn with).
// Whether the mesh lies in one plane with its texture coordinates affine in its positions,
// worked out from its first triangle and checked against every vertex.
static PlaneMapping PlaneOf(const Mesh& mesh) {
  PlaneMapping m;
  const auto& idx = mesh.indices;
  const auto& pos = mesh.positions;
  if (idx.size() < 3 || mesh.uvs.size() != pos.size() || idx[0] >= pos.size() || idx[1] >= pos.size() ||
      idx[2] >= pos.size())
    return m;
  const glm::vec3 p0 = pos[idx[0]], e1 = pos[idx[1]] - p0, e2 = pos[idx[2]] - p0;
  const glm::vec3 n = glm::cross(e1, e2);
  const float area = glm::length(n);
  if (!(area > 1e-12f)) return m;
  // The gradient of each coordinate within the plane: g . e1 and g . e2 are its changes
  // along the two edges.
  const glm::mat2 gram(glm::dot(e1, e1), glm::dot(e1, e2), glm::dot(e1, e2), glm::dot(e2, e2));
  const glm::mat2 inv = glm::inverse(gram);
  const glm::vec2 uv0 = mesh.uvs[idx[0]], d1 = mesh.uvs[idx[1]] - uv0, d2 = mesh.uvs[idx[2]] - uv0;
  const glm::vec2 cu = inv * glm::vec2(d1.x, d2.x), cv = inv * glm::vec2(d1.y, d2.y);
  m.point = p0;
  m.normal = n / area;
  m.du = cu.x * e1 + cu.y * e2;
  m.dv = cv.x * e1 + cv.y * e2;
  m.uv0 = uv0;
  float extent = 0.0f;
  for (const glm::vec3& p : pos) extent = std::max(extent, glm::length(p - p0));
  const float tolerance = 1e-4f * std::max(extent, 1.0f);
  const float uvTolerance = 1e-4f * (1.0f + extent * (glm::length(m.du) + glm::length(m.dv)));
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const glm::vec3 d = pos[i] - p0;
    const glm::vec2 uv = uv0 + glm::vec2(glm::dot(m.du, d), glm::dot(m.dv, d));
    if (std::fabs(glm::dot(m.normal, d)) > tolerance || glm::any(glm::greaterThan(glm::abs(uv - mesh.uvs[i]), glm::vec2(uvTolerance))))
      return m;
  }
  m.known = true;
  return m;
}

bool GlRendererImpl::FinishSetUp(std::string& error) {
  for (Program* p : {&outline_, &decal_, &decalBatch_, &sprite_, &plainSprite_, &blur_, &tile_})
    if (!p->Builds()) {
      error = "a shader of the renderer did not build (the log says why)";
      return false;
    }
  Program surface;
  const bool built = Surface(surface, glsl::kMeshVertex, 0).id != 0;
  surface.Release();
  if (!built) {
    error = "the surface shader did not build (the log says why)";
    return false;
  }
  return true;
}

GpuMesh* GlRendererImpl::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
  auto& g = meshes_[mesh->id()];
  if (g.vao && g.version == mesh->version()) return &g;
  if (!g.vao) {
    newOnGpu_ = true;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.source = mesh;
  g.version = mesh->version();
  std::vector<float> data;
  data.reserve(mesh->positions.size() * 8);
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    const auto& p = mesh->positions[i];
    glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  // Indices past the vertices would read out of bounds: drop such triangles.
  std::vector<std::uint32_t> idx, down;
  idx.reserve(mesh->indices.size());
  auto nv = static_cast<std::uint32_t>(mesh->positions.size());
  FacingGroup::Builder downward(kFacingDown);
  for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a >= nv || b >= nv || c >= nv) continue;
    const glm::vec3 &pa = mesh->positions[a], &pb = mesh->positions[b], &pc = mesh->positions[c];
    const bool faceDown = FacingBinOf(FacingOf(pa, pb, pc)) == kFacingDown;
    if (faceDown) downward.Add(pa, pb, pc);
    (faceDown ? down : idx).insert((faceDown ? down : idx).end(), {a, b, c});
  }
  g.upCount = static_cast<GLsizei>(idx.size());
  g.downward = downward.Build();
  idx.insert(idx.end(), down.begin(), down.end());
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, (void*)12);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, (void*)24);
  for (GLuint a = 3; a <= 13; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(idx.size());
  g.flat = FlatShaded(*mesh);
  g.plane = PlaneOf(*mesh);
  return &g;
}

// The alpha channel of RGBA texels: what the driver keeps of a texture white but for its alpha.
std::vector<std::uint8_t> AlphaOf(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> alpha(rgba.size() / 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
  return alpha;
}

GLuint GlRendererImpl::TextureFor(const std::shared_ptr<Texture>& tex, bool repeat) {
  if (!tex) return white_;
  auto& g = textures_[tex->id()];
  g.usedFrame = frames_;
  if (g.id && g.version == tex->version()) return g.id;
  if (!g.id) {
    glGenTextures(1, &g.id);
    newOnGpu_ = true;
  }
  g.source = tex;
  g.version = tex->version();
  const auto& px = tex->pixels();
  std::uint8_t top[3] = {0, 0, 0}, low = 255;
  if (tex->alphaOnly()) top[0] = top[1] = top[2] = 255;
  for (std::size_t i = 0; !tex->alphaOnly() && i + 3 < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) {
      top[c] = std::max(top[c], px[i + std::size_t(c)]);
      low = std::min(low, px[i + std::size_t(c)]);
    }
  g.brightest = glm::vec3(top[0], top[1], top[2]) / 255.0f;
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An alpha texture, or one white everywhere but for its alpha: the driver keeps one byte a
  // texel instead of four, read back as white with that alpha.
  const bool alphaOnly = tex->alphaOnly() || (low == 255 && !px.empty());
  std::vector<std::uint8_t> alpha;
  if (alphaOnly && !tex->alphaOnly()) alpha = AlphaOf(px);
  const std::vector<std::uint8_t>& texels = alpha.empty() ? px : alpha;
  const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
  const void* data = texels.data();
  const bool sameStorage = g.width == tex->width() && g.height == tex->height() && g.alphaOnly == alphaOnly;
  if (sameStorage) {
    // The same storage again (a glyph added to the atlas): no second copy while it changes.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width(), tex->height(), format, GL_UNSIGNED_BYTE, data);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, tex->width(), tex->height(), 0, format,
                 GL_UNSIGNED_BYTE, data);
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, same[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alphaOnly ? white : same);
    g.width = tex->width();
    g.height = tex->height();
    g.alphaOnly = alphaOnly;
  }
  bool mips = tex->filterLinear && (tex->width() > 64 || tex->height() > 64);
  const bool levelsLater = mips && levelsLater_;
  if (levelsLater) {
    mips = false;
    withoutLevels_.push_back(tex->id());
  }
  if (mips)
    UploadLevels(texels, tex->width(), tex->height(), alphaOnly, sameStorage && g.mips);
  g.mips = mips;
  // The driver keeps its own copy; one that a source can make again need not stay twice.
  // Texels whose levels come a frame later stay until then, so the levels are made from the
  // very texels uploaded, not from a second read of a file that may since have changed.
  if (!levelsLater) tex->ReleasePixels();
  // The nearest level, filtered: a software rasteriser samples one level several times
  // faster than it blends two, and at the sizes the map and the interface are drawn (rarely
  // below half their texels) it picks the full-size level, so it looks the same.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  tex->filterLinear ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->filterLinear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = (tex->wrapRepeat || repeat) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  g.wrap = wrap;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.id;
}

void GlRendererImpl::MakeLevelsLeftOut() {
  for (std::uint64_t id : withoutLevels_) {
    auto it = textures_.find(id);
    if (it == textures_.end()) continue;
    GpuTexture& g = it->second;
    auto source = g.source.lock();
    if (!source || source->version() != g.version || g.mips) continue;  // uploaded again, whole, when next drawn
    glBindTexture(GL_TEXTURE_2D, g.id);
    const auto& px = source->pixels();
    std::vector<std::uint8_t> alpha;
    if (g.alphaOnly && !source->alphaOnly()) alpha = AlphaOf(px);
    UploadLevels(alpha.empty() ? px : alpha, g.width, g.height, g.alphaOnly, false);
    source->ReleasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g.mips = true;
  }
  withoutLevels_.clear();
}

void GlRendererImpl::UploadLevels(const std::vector<std::uint8_t>& texels, int width, int height, bool alphaOnly,
                                  bool same) {
  if (!LevelsHalveEvenly(width, height)) {
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  // Made here rather than by the driver, which draws them into the texture: a texture once
  // drawn into can make a later draw that reads it wait for the whole scene in progress.
  const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
  const int channels = alphaOnly ? 1 : 4;
  std::vector<std::uint8_t> level;
  const std::vector<std::uint8_t>* above = &texels;
  for (int i = 1, w = width, h = height; w > 1 || h > 1; ++i) {
    level = HalveLevel(*above, w, h, channels);
    above = &level;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    if (same)
      glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, format, GL_UNSIGNED_BYTE, level.data());
    else
      glTexImage2D(GL_TEXTURE_2D, i, alphaOnly ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
  }
}

glm::vec3 GlRendererImpl::Brightest(const std::shared_ptr<Texture>& tex) {
  if (!tex) return glm::vec3(1.0f);
  TextureFor(tex);
  return textures_[tex->id()].brightest;
}

bool GlRendererImpl::MayGlow(const glm::vec4& base, const std::shared_ptr<Texture>& a,
                             const std::shared_ptr<Texture>& b, bool unlit, float extra) {
  const float lightMax =
      unlit ? 1.0f
            : std::max({lightColor_.x, lightColor_.y, lightColor_.z, 0.0f}) +
                  std::max({Graphics::ambientColor.r, Graphics::ambientColor.g, Graphics::ambientColor.b});
  glm::vec3 texel = Brightest(a);
  if (b) texel = glm::max(texel, Brightest(b));
  const glm::vec3 lit = glm::vec3(base) * texel;
  return std::max({lit.x, lit.y, lit.z}) * lightMax + extra > Graphics::bloomThreshold;
}

void GlRendererImpl::Purge() {
  // GPU copies of meshes and textures nobody holds any more, and of images not drawn for a
  // while that their files can give again (a portrait seen once: the part images stay cached
  // for the process, but only as their files).
  for (auto* kept : {&keptLevel_, &keptGlowLevel_})
    std::erase_if(*kept, [&](const auto& k) { return k.second.frame + 2 < frames_; });
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto source = it->second.source.lock();
    if (!source || (source->HasPixelSource() && frames_ - it->second.usedFrame >= kIdleFrames)) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool GlRendererImpl::Visible(const View& v, const Bounds& b) const {
  if (!Graphics::frustumCulling) return true;
  for (const auto& p : v.planes) {
    float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) + b.extents.z * std::fabs(p.n.z);
    if (glm::dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

void GlRendererImpl::ReadLight() {
  sun_ = Light::sun();
  if (sun_) {
    lightDir_ = -glm::normalize(sun_->transform().forward());
    lightColor_ = glm::vec3(sun_->color.r, sun_->color.g, sun_->color.b) * sun_->intensity;
  } else {
    lightDir_ = {0, 1, 0};
    lightColor_ = glm::vec3(0.0f);
  }
}

// The bits of a surface program: kind (2), base map, cookie, decal, lit per vertex. The glow
// pass draws with the program its view's scene pass draws with.
int GlRendererImpl::SurfaceKey(int mode, bool hasMap, bool flat) const {
  const bool cookie = sun_ && sun_->cookie, decal = pass_.d && pass_.d->decal;
  return std::clamp(mode, 0, 3) | (hasMap ? 4 : 0) | (cookie ? 8 : 0) | (decal ? 16 : 0) | (flat && mode != 1 ? 64 : 0);
}

Program& GlRendererImpl::Surface(Program& program, const char* vertex, int key) {
  if (program.id || program.failed) return program;
  auto bit = [&](int b) { return (key & b) ? std::string("1\n") : std::string("0\n"); };
  const std::string defines = "#define MODE " + std::to_string(key & 3) + "\n#define HAS_MAP " + bit(4) +
                              "#define COOKIE " + bit(8) + "#define DECAL " + bit(16) + "#define VERTEX_LIGHT " +
                              bit(64);
  const std::string table = vertex == glsl::kBatchVertex ? TableDefines() : std::string();
  return program.BuildVariant(vertex, glsl::kMeshFragment, defines + table + glsl::kSurfaceProjection, defines);
}

Program& GlRendererImpl::MeshProgram(int mode, bool hasMap, bool flat) {
  const int key = SurfaceKey(mode, hasMap, flat);
  return Surface(mesh_[std::size_t(key)], glsl::kMeshVertex, key);
}

Program& GlRendererImpl::BatchProgram(bool unlit, bool hasMap, bool flat) {
  const int key = SurfaceKey(unlit ? 1 : 0, hasMap, flat);
  return Surface(batch_[std::size_t(key)], glsl::kBatchVertex, key);
}

int GlRendererImpl::ModeOf(ShaderKind kind) {
  return kind == ShaderKind::Unlit ? 1 : kind == ShaderKind::Flow ? 2 : kind == ShaderKind::BlendTwo ? 3 : 0;
}

void GlRendererImpl::BeginMeshPass(const ViewDraw& d, bool glowPass) {
  static std::uint64_t passes = 0;
  pass_ = {&d, glowPass, ++passes};
}

Program& GlRendererImpl::UseSurface(Program& p) {
  glUseProgram(p.id);
  if (p.pass == pass_.id) return p;
  p.pass = pass_.id;
  SetLight(p);
  glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(pass_.d->view.viewProj));
  glUniform1i(p["uGlowPass"], pass_.glow ? 1 : 0);
  glUniform1f(p["uGlowThreshold"], Graphics::bloomThreshold);
  SetDecal(p, *pass_.d);
  return p;
}

void GlRendererImpl::SetLight(Program& program) {
  glUniform3fv(program["uLightDir"], 1, glm::value_ptr(lightDir_));
  glUniform3fv(program["uLightColor"], 1, glm::value_ptr(lightColor_));
  auto& a = Graphics::ambientColor;
  glUniform3f(program["uAmbient"], a.r, a.g, a.b);
  glUniform1f(program["uTime"], static_cast<float>(Time::time()));
  glUniform1i(program["uBaseMap"], 0);
  glUniform1i(program["uTextureB"], 1);
  glUniform1i(program["uCookie"], 2);
  if (sun_ && sun_->cookie) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, TextureFor(sun_->cookie, true));
    glActiveTexture(GL_TEXTURE0);
    glm::vec3 r = sun_->transform().right(), u = sun_->transform().up();
    glUniform3fv(program["uCookieRight"], 1, glm::value_ptr(r));
    glUniform3fv(program["uCookieUp"], 1, glm::value_ptr(u));
    glm::vec2 size = glm::max(sun_->cookieSize, glm::vec2(1e-4f));
    glUniform4f(program["uCookieTransform"], 1.0f / size.x, 1.0f / size.y, sun_->cookieOffset.x, sun_->cookieOffset.y);
  }
}

Instance GlRendererImpl::MakeInstance(const Placed& p, std::shared_ptr<Texture>& outA, std::shared_ptr<Texture>& outB,
                                      int& mode) {
  const auto& ids = PropIds();
  const MeshRenderer& r = *p.renderer;
  ShaderKind kind = r.sharedMaterial()->shader()->kind();
  Instance in;
  in.model = p.model;
  in.base = r.ResolveVector(ids.baseColor);
  in.emission = r.ResolveVector(ids.emission);
  in.flowColor = glm::vec4(0.0f);
  in.flowParams = glm::vec4(0.0f);
  in.flowParams2 = glm::vec4(0.0f);
  in.objectAxis = glm::vec4(0.0f);
  in.worldAxis = glm::vec4(0.0f);
  mode = ModeOf(kind);
  if (kind == ShaderKind::BlendTwo) {
    outA = r.ResolveTexture(ids.textureA);
    outB = r.ResolveTexture(ids.textureB);
    const float blend = r.ResolveFloat(ids.blend);
    in.objectAxis.w = blend;
    // At either end of the blend one texture alone gives the same colour: a lit surface with
    // that texture as its map, which reads one texture a pixel instead of two.
    if (blend <= 0.0f || blend >= 1.0f) {
      if (blend >= 1.0f) outA = outB;
      outB = nullptr;
      mode = ModeOf(ShaderKind::Lit);
    }
  } else {
    outA = r.ResolveTexture(ids.baseMap);
    if (!outA) outA = r.ResolveTexture(ids.mainTex);
    outB = nullptr;
  }
  if (kind == ShaderKind::Flow) {
    in.flowColor = r.ResolveVector(ids.flowColor);
    in.flowParams = {r.ResolveFloat(ids.flowDirection), r.ResolveFloat(ids.flowSpeed), r.ResolveFloat(ids.flowFrequency),
                     r.ResolveFloat(ids.flowWidth)};
    in.flowParams2 = {r.ResolveFloat(ids.flowIntensity), r.ResolveFloat(ids.useWorldFlowAxis),
                      r.ResolveFloat(ids.worldFlowScale), r.ResolveFloat(ids.flowOffset)};
    glm::vec4 axis = r.ResolveVector(ids.objectFlowAxis);
    in.objectAxis = {axis.x, axis.y, axis.z, 0.0f};
    in.worldAxis = r.ResolveVector(ids.worldFlowAxis);
  }
  in.worldAxis.w = 0.0f;  // receives no decal
  return in;
}

void GlRendererImpl::DrawGroup(const MeshGroup& group, bool transparent) {
  MeshRenderer& r = *group.first;
  GpuMesh* g = MeshFor(group.mesh);
  if (!g || g->count == 0 || group.count == 0) return;
  const auto& mat = r.sharedMaterial();
  const int mode = group.mode;
  Program& surface = MeshProgram(mode, mode != 3 && group.a, g->flat);
  if (!surface.id) return;
  Program& program = UseSurface(surface);
  glUniform1f(program["uAlpha"], transparent ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(group.a));
  if (mode == 3) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureFor(group.b));
    glActiveTexture(GL_TEXTURE0);
  }
  if (mat->twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  glBindVertexArray(g->vao);
  // No base instance in GL 3.3: point the instance attributes at this group's slice.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  auto offset = std::uintptr_t(group.firstInstance) * sizeof(Instance);
  const GLsizei stride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, (void*)(offset + c * sizeof(glm::vec4)));
  for (GLuint k = 0; k < 7; ++k)
    glVertexAttribPointer(7 + k, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(offset + offsetof(Instance, base) + k * sizeof(glm::vec4)));
  const unsigned samplers = g->plane.known ? PlaneSamplers(group, *g) : 0u;
  const GLsizei count = !transparent && !mat->twoSided && DownwardFacesAway(group, *g) ? g->upCount : g->count;
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, GLsizei(group.count));
  UnbindSamplers(samplers);
  ++stats_.drawCalls;
  stats_.meshes += int(group.count);
  stats_.triangles += std::int64_t(count / 3) * group.count;
}

bool GlRendererImpl::DownwardFacesAway(const MeshGroup& group, const GpuMesh& g) const {
  if (g.upCount == g.count || !Graphics::frustumCulling) return false;
  const View& v = pass_.d->view;
  const bool ortho = pass_.d->camera->orthographic;
  for (std::uint32_t i = group.firstInstance; i < group.firstInstance + group.count; ++i) {
    const glm::mat4& model = instances_[i].model;
    // A mirroring matrix turns the facing: such an instance draws whole.
    if (!(glm::determinant(glm::mat3(model)) > 0.0f)) return false;
    const glm::mat4 toMesh = glm::inverse(model);
    if (ortho ? !g.downward.FacesAwayAlong(glm::mat3(toMesh) * v.forward)
              : !g.downward.FacesAwayFrom(glm::vec3(toMesh * glm::vec4(v.position, 1.0f))))
      return false;
  }
  return true;
}

float GlRendererImpl::TexelsPerPixel(const View& v, glm::vec3 point, glm::vec3 normal, glm::vec3 gu, glm::vec3 gv) {
  constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  if (!(v.focalPixels > 0.0f)) return kUnbounded;
  // A pixel subtends at most 1/f radians; at distance t along a ray meeting the plane at
  // angle theta from its normal, that is t/f across the ray and t/(f cos theta) along the
  // plane, with t = h / cos theta for a camera h from the plane. cos theta is least at one
  // of the screen's corners, the rays between them lying in their convex hull.
  const float h = std::fabs(glm::dot(normal, v.position - point));
  float cosine = 1.0f;
  for (const glm::vec3& ray : v.cornerRays) cosine = std::min(cosine, std::fabs(glm::dot(normal, ray)));
  if (!(cosine > 0.05f)) return kUnbounded;
  const float worldPerPixel = h / (v.focalPixels * cosine * cosine);
  // The texture's change within the plane, in an orthonormal basis of it; its largest
  // stretch (the 2x2 matrix's largest singular value) over any direction.
  const glm::vec3 a = glm::normalize(std::fabs(normal.x) < 0.9f ? glm::cross(normal, glm::vec3(1, 0, 0))
                                                                 : glm::cross(normal, glm::vec3(0, 1, 0)));
  const glm::vec3 b = glm::cross(normal, a);
  const float m00 = glm::dot(gu, a), m01 = glm::dot(gu, b), m10 = glm::dot(gv, a), m11 = glm::dot(gv, b);
  const float frob = m00 * m00 + m01 * m01 + m10 * m10 + m11 * m11, det = m00 * m11 - m01 * m10;
  const float stretch = std::sqrt(0.5f * (frob + std::sqrt(std::max(frob * frob - 4.0f * det * det, 0.0f))));
  return stretch * worldPerPixel;
}

unsigned GlRendererImpl::PlaneSamplers(const MeshGroup& group, const GpuMesh& g) {
  // Every instance's plane, in world space, with its texture coordinates' gradients.
  std::vector<WorldPlane> planes;
  planes.reserve(group.count);
  for (std::uint32_t i = 0; i < group.count; ++i) {
    const glm::mat4& model = instances_[group.firstInstance + i].model;
    const glm::mat3 m(model);
    if (std::fabs(glm::determinant(m)) < 1e-12f) return 0;
    const glm::mat3 inverseT = glm::transpose(glm::inverse(m));
    const glm::vec3 n = inverseT * g.plane.normal;
    if (!(glm::length(n) > 0.0f)) return 0;
    planes.push_back({glm::vec3(model * glm::vec4(g.plane.point, 1.0f)), glm::normalize(n), inverseT * g.plane.du,
                      inverseT * g.plane.dv});
  }
  const std::shared_ptr<Texture> maps[2] = {group.a, group.mode == 3 ? group.b : nullptr};
  return LevelFreeSamplers(planes, maps);
}

unsigned GlRendererImpl::LevelFreeSamplers(const std::vector<WorldPlane>& planes,
                                           const std::shared_ptr<Texture> (&maps)[2]) {
  // The nearest-level filter picks a smaller level once a pixel spans sqrt(2) texels; well
  // short of that, for the driver's own rounding of the level.
  constexpr float kLimit = 1.25f;
  View v = pass_.d->view;
  if (!(v.focalPixels > 0.0f) || planes.empty()) return 0;
  // The glow pass draws the view into its smaller target: its pixels span more.
  if (pass_.glow)
    v.focalPixels *= std::min(float(bloomA_.width) / float(std::max(v.width, 1)),
                              float(bloomA_.height) / float(std::max(v.height, 1)));
  auto levelFree = [&](GLuint unit, const GpuTexture& tex, auto&& gradients) -> unsigned {
    if (!tex.mips) return 0;
    for (const WorldPlane& p : planes) {
      const auto [gu, gv] = gradients(p);
      if (!(TexelsPerPixel(v, p.point, p.normal, gu, gv) < kLimit)) return 0;
    }
    if (!levelFree_[0]) {
      glGenSamplers(2, levelFree_);
      for (int k = 0; k < 2; ++k) {
        glSamplerParameteri(levelFree_[k], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(levelFree_[k], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = k ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(levelFree_[k], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(levelFree_[k], GL_TEXTURE_WRAP_T, wrap);
      }
    }
    glBindSampler(unit, levelFree_[tex.wrap == GL_REPEAT ? 1 : 0]);
    return 1u << unit;
  };
  auto uploaded = [&](const std::shared_ptr<Texture>& t) -> const GpuTexture* {
    if (!t) return nullptr;
    auto it = textures_.find(t->id());
    return it != textures_.end() && it->second.version == t->version() ? &it->second : nullptr;
  };
  unsigned bound = 0;
  for (GLuint unit = 0; unit < 2; ++unit)
    if (const GpuTexture* tex = uploaded(maps[unit])) {
      const glm::vec2 size(float(maps[unit]->width()), float(maps[unit]->height()));
      bound |= levelFree(unit, *tex, [&](const WorldPlane& p) { return std::pair(p.du * size.x, p.dv * size.y); });
    }
  if (sun_ && sun_->cookie)
    if (const GpuTexture* tex = uploaded(sun_->cookie)) {
      const glm::vec2 size = glm::vec2(float(sun_->cookie->width()), float(sun_->cookie->height())) /
                             glm::max(sun_->cookieSize, glm::vec2(1e-4f));
      const glm::vec3 right = sun_->transform().right(), up = sun_->transform().up();
      bound |= levelFree(2, *tex, [&](const WorldPlane&) { return std::pair(right * size.x, up * size.y); });
    }
  if (const DecalProjector* decal = pass_.d->decal) {
    const auto& ids = PropIds();
    auto map = decal->material->GetTexture(ids.baseMap);
    if (!map) map = decal->material->GetTexture(ids.mainTex);
    if (const GpuTexture* tex = uploaded(map)) {
      const glm::vec2 size = glm::vec2(float(map->width()), float(map->height())) * decal->uvScale;
      const glm::mat4& toDecal = pass_.d->worldToDecal;
      const glm::vec3 rowX = glm::vec3(glm::row(toDecal, 0)), rowY = glm::vec3(glm::row(toDecal, 1));
      bound |= levelFree(4, *tex, [&](const WorldPlane&) { return std::pair(rowX * size.x, rowY * size.y); });
    }
  }
  return bound;
}

void GlRendererImpl::UnbindSamplers(unsigned units) {
  for (GLuint unit = 0; unit < 8; ++unit)
    if (units & (1u << unit)) glBindSampler(unit, 0);
}

bool GlRendererImpl::AddSpriteRun(const std::shared_ptr<Texture>& tex, const glm::vec4& tint, std::uint32_t first,
                                  bool mayMerge) {
  auto count = static_cast<std::uint32_t>(spriteIdx_.size()) - first;
  if (count == 0) return false;
  bool opaque = !tex && tint.a == 1.0f;
  for (std::size_t i = first; opaque && i < spriteIdx_.size(); ++i) opaque = spriteVerts_[spriteIdx_[i]].color.a == 1.0f;
  if (mayMerge && !runs_.empty()) {
    auto& last = runs_.back();
    if (last.texture == tex && last.tint == tint && last.first + last.count == first) {
      last.count += count;
      last.opaque = last.opaque && opaque;
      return false;
    }
  }
  runs_.push_back({tex, tint, first, count, opaque});
  return true;
}

void GlRendererImpl::BuildLine(const View& v, LineRenderer& line) {
  auto pts = line.WorldPositions();
  if (pts.size() < 2) return;
  std::vector<float> along(pts.size(), 0.0f);
  for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
  float total = along.back() > 0 ? along.back() : 1.0f;
  auto base = static_cast<std::uint32_t>(spriteVerts_.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    glm::vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
    if (glm::length(tangent) < 1e-9f) tangent = v.forward;
    glm::vec3 toEye = v.position - pts[i];
    glm::vec3 side = glm::cross(tangent, toEye);
    float len = glm::length(side);
    side = len > 1e-9f ? side / len : v.right;
    float t = along[i] / total;
    float w = line.startWidth + (line.endWidth - line.startWidth) * t;
    glm::vec4 c = Color::LerpUnclamped(line.startColor, line.endColor, t).vec();
    spriteVerts_.push_back({pts[i] - side * (w * 0.5f), {t, 0}, c});
    spriteVerts_.push_back({pts[i] + side * (w * 0.5f), {t, 1}, c});
  }
  for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
    std::uint32_t a = base + 2 * i;
    spriteIdx_.insert(spriteIdx_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  ++stats_.lines;
}

void GlRendererImpl::BuildParticles(const View& v, ParticleSystem& ps) {
  for (const auto& p : ps.particles()) {
    glm::vec3 c = ps.WorldPosition(p);
    float h = p.size * 0.5f;
    float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
    glm::vec3 r = (v.right * cs + v.up * sn) * h, u = (v.up * cs - v.right * sn) * h;
    auto base = static_cast<std::uint32_t>(spriteVerts_.size());
    glm::vec4 col = p.color.vec();
    spriteVerts_.push_back({c - r - u, {0, 0}, col});
    spriteVerts_.push_back({c + r - u, {1, 0}, col});
    spriteVerts_.push_back({c + r + u, {1, 1}, col});
    spriteVerts_.push_back({c - r + u, {0, 1}, col});
    spriteIdx_.insert(spriteIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  stats_.particles += ps.particleCount();
}

// ---- static batches --------------------------------------------------------------------

bool GlRendererImpl::Batchable(const MeshRenderer& r) {
  if (!r.isStatic || !r.mesh || r.mesh->indices.empty() || r.mesh->positions.empty()) return false;
  const auto& mat = r.sharedMaterial();
  ShaderKind kind = mat->shader()->kind();
  return !mat->transparent() && (kind == ShaderKind::Lit || kind == ShaderKind::Unlit);
}

void GlRendererImpl::Survey() {
  const auto& renderers = RenderRegistry::Get().renderers;
  placed_.assign(renderers.size(), Placed{});
  surveyed_.resize(renderers.size());
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    auto* mr = dynamic_cast<MeshRenderer*>(renderers[i]);
    if (!mr || !mr->mesh) continue;
    Placed& p = placed_[i];
    p.renderer = mr;
    p.batchable = Batchable(*mr);
    Surveyed& kept = surveyed_[i];
    const Mesh& mesh = *mr->mesh;
    if (kept.chain.Unchanged(mr->transform()) && kept.renderer == mr && kept.mesh == mesh.id() &&
        kept.meshVersion == mesh.version()) {
      p.model = kept.model;
      p.bounds = kept.bounds;
      continue;
    }
    p.model = mr->transform().localToWorldMatrix();
    p.bounds = mesh.bounds().Transformed(p.model);  // what MeshRenderer::bounds gives
    kept.renderer = mr;
    kept.mesh = mesh.id();
    kept.meshVersion = mesh.version();
    kept.model = p.model;
    kept.bounds = p.bounds;
  }
}

bool GlRendererImpl::BatchKeyOf(const Placed& p, BatchKey& key) {
  if (!p.batchable) return false;
  const MeshRenderer& r = *p.renderer;
  const auto& ids = PropIds();
  const auto& mat = r.sharedMaterial();
  key.material = mat;
  key.texture = r.ResolveTexture(ids.baseMap);
  if (!key.texture) key.texture = r.ResolveTexture(ids.mainTex);
  key.layer = r.gameObject()->layer();
  key.order = r.sortingOrder;
  glm::vec3 c = p.bounds.center;
  key.cell = {int(std::floor(c.x / kBatchCell)), int(std::floor(c.z / kBatchCell))};
  return true;
}

void GlRendererImpl::BuildBatch(StaticBatch& b, const std::vector<const Placed*>& members) {
  newOnGpu_ = true;
  for (auto& rung : b.rungs) {
    if (rung.vao) glDeleteVertexArrays(1, &rung.vao);
    if (rung.vbo) glDeleteBuffers(1, &rung.vbo);
    if (rung.ibo) glDeleteBuffers(1, &rung.ibo);
  }
  b.built = true;
  b.members.clear();
  b.slotOf.clear();
  // One rung per error that some member has a level for, in world units.
  std::vector<float> errors;
  b.bounds = {};
  b.flat = true;
  b.count = 0;
  for (const Placed* placed : members) {
    MeshRenderer* r = placed->renderer;
    const Mesh& mesh = *r->mesh;
    const float scale = ScaleOf(placed->model);
    b.flat = b.flat && FlatShaded(mesh);
    b.count += GLsizei(mesh.indices.size() / 3 * 3);
    if (b.members.empty())
      b.bounds = placed->bounds;
    else
      b.bounds.Encapsulate(placed->bounds);
    for (const Mesh::Level& level : mesh.levels) {
      if (!level.mesh || level.mesh->indices.empty()) continue;
      errors.push_back(level.error * scale);
      b.flat = b.flat && FlatShaded(*level.mesh);
      // A coarser level may stray past its mesh's box by its error: culling keeps it.
      b.bounds.Encapsulate(level.mesh->bounds().Transformed(placed->model));
    }
    b.slotOf.emplace(r, std::uint32_t(b.members.size()));
    b.members.push_back({r, r->mesh, mesh.version(), placed->model, placed->bounds});
  }
  std::sort(errors.begin(), errors.end());
  errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
  b.rungs.assign(errors.size() + 1, {});
  for (std::size_t k = 0; k < errors.size(); ++k) b.rungs[k + 1].error = errors[k];
  b.table.assign(b.members.size() * 2, glm::vec4(0.0f));
  ++Graphics::staticBatchBuilds;
}

static glm::vec3 VertexAt(const std::vector<float>& data, std::uint32_t v) {
  const float* q = &data[std::size_t(v) * 9];
  return {q[0], q[1], q[2]};
}

// How deep a slab of walls is, across their facing; how far across a run of floors and
// ceilings may reach before the next run begins.
constexpr float kFacingSlab = 2.0f;
constexpr float kFacingRun = 4.0f;

void GlRendererImpl::MakeRung(StaticBatch& b, std::size_t level) {
  StaticBatch::Rung& rung = b.rungs[level];
  std::vector<float> data;
  struct Triangle {
    int bin, slab;
    std::uint32_t member, v[3];
  };
  std::vector<Triangle> triangles;
  // Floors and ceilings (the up and down bins) go in runs of triangles that follow one
  // another, each run reaching at most kFacingRun across, so that a view leaves out those out
  // of it and the order in which they are drawn stays.
  int runs[2] = {0, 0};
  glm::vec2 runMin[2], runMax[2];
  bool runEmpty[2] = {true, true};
  // Bit for bit, as the attribute's constant value must give what the array would.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  bool compact = true, anyVertex = false;
  glm::vec3 oneNormal(0.0f);
  for (std::size_t member = 0; member < b.members.size(); ++member) {
    const StaticBatch::Member& m = b.members[member];
    const float scale = ScaleOf(m.model);
    const std::shared_ptr<Mesh>& own = m.mesh;
    const Mesh& mesh = level == 0 || scale <= 0.0f ? *own : *own->LevelWithin(rung.error / scale, own);
    glm::mat3 l(m.model);
    glm::mat3 cofactor(glm::cross(l[1], l[2]), glm::cross(l[2], l[0]), glm::cross(l[0], l[1]));
    auto base = static_cast<std::uint32_t>(data.size() / 9);
    auto nv = static_cast<std::uint32_t>(mesh.positions.size());
    float row = float(member);
    for (std::uint32_t i = 0; i < nv; ++i) {
      glm::vec3 p = glm::vec3(m.model * glm::vec4(mesh.positions[i], 1.0f));
      glm::vec3 n = cofactor * (i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0));
      glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
      if (!anyVertex) oneNormal = n;
      anyVertex = true;
      compact = compact && same(n, oneNormal) && same(uv, glm::vec2(0.0f));
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, row});
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const std::uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
      if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
      // Facing as drawn: in world space, after the member's matrix (a mirroring one turns it).
      const glm::vec3 p0 = VertexAt(data, base + i0), p1 = VertexAt(data, base + i1), p2 = VertexAt(data, base + i2);
      const int bin = FacingBinOf(FacingOf(p0, p1, p2));
      int slab = 0;
      if (bin < kFacingSectors) {
        slab = int(std::floor(glm::dot(FacingAxis(bin), p0 + p1 + p2) / (3.0f * kFacingSlab)));
      } else {
        const int k = bin - kFacingSectors;
        const glm::vec2 lo = glm::min(glm::vec2(p0.x, p0.z), glm::min(glm::vec2(p1.x, p1.z), glm::vec2(p2.x, p2.z)));
        const glm::vec2 hi = glm::max(glm::vec2(p0.x, p0.z), glm::max(glm::vec2(p1.x, p1.z), glm::vec2(p2.x, p2.z)));
        if (!runEmpty[k]) {
          const glm::vec2 reach = glm::max(runMax[k], hi) - glm::min(runMin[k], lo);
          if (std::max(reach.x, reach.y) > kFacingRun) {
            ++runs[k];
            runEmpty[k] = true;
          }
        }
        runMin[k] = runEmpty[k] ? lo : glm::min(runMin[k], lo);
        runMax[k] = runEmpty[k] ? hi : glm::max(runMax[k], hi);
        runEmpty[k] = false;
        slab = runs[k];
      }
      triangles.push_back({bin, slab, std::uint32_t(member), {base + i0, base + i1, base + i2}});
    }
  }
  // Stable: within a group the members and their triangles keep their order, so where two
  // members overlap the same one is drawn last as before.
  std::stable_sort(triangles.begin(), triangles.end(),
                   [](const Triangle& x, const Triangle& y) { return std::tie(x.bin, x.slab) < std::tie(y.bin, y.slab); });
  std::vector<std::uint32_t> idx;
  idx.reserve(triangles.size() * 3);
  rung.groups.clear();
  rung.memberRuns.clear();
  for (std::size_t t = 0; t < triangles.size();) {
    const int bin = triangles[t].bin, slab = triangles[t].slab;
    FacingGroup::Builder facing(bin);
    StaticBatch::Rung::Group group{{}, GLsizei(idx.size()), 0, std::uint32_t(rung.memberRuns.size()), 0};
    for (; t < triangles.size() && triangles[t].bin == bin && triangles[t].slab == slab; ++t) {
      const Triangle& tri = triangles[t];
      const glm::vec3 p0 = VertexAt(data, tri.v[0]), p1 = VertexAt(data, tri.v[1]), p2 = VertexAt(data, tri.v[2]);
      facing.Add(p0, p1, p2);
      group.level = group.level && p0.y == p1.y && p1.y == p2.y;
      group.lowest = std::min(group.lowest, p0.y);
      group.highest = std::max(group.highest, p0.y);
      if (rung.memberRuns.size() == group.firstRun || rung.memberRuns.back().member != tri.member)
        rung.memberRuns.push_back({tri.member, GLsizei(idx.size()), 0});
      rung.memberRuns.back().count += 3;
      idx.insert(idx.end(), {tri.v[0], tri.v[1], tri.v[2]});
    }
    group.facing = facing.Build();
    group.count = GLsizei(idx.size()) - group.first;
    group.runs = std::uint32_t(rung.memberRuns.size()) - group.firstRun;
    rung.groups.push_back(group);
  }
  // The vertices in the order the triangles first use them: the driver shades a draw's
  // vertices a window of its indices at a time, and indices that jump about (the triangles
  // regrouped by facing) had it shade the same vertex two or three times.
  triangles = {};
  const std::size_t floats = compact ? 4 : 9;  // of a vertex as uploaded
  std::vector<std::uint32_t> renumbered(data.size() / 9, std::numeric_limits<std::uint32_t>::max());
  std::vector<float> used;
  used.reserve(data.size() / 9 * floats);
  for (std::uint32_t& i : idx) {
    if (renumbered[i] == std::numeric_limits<std::uint32_t>::max()) {
      renumbered[i] = std::uint32_t(used.size() / floats);
      const auto from = data.begin() + std::ptrdiff_t(i) * 9;
      if (compact) {
        used.insert(used.end(), from, from + 3);
        used.push_back(from[8]);
      } else {
        used.insert(used.end(), from, from + 9);
      }
    }
    i = renumbered[i];
  }
  data = {};
  renumbered = {};
  data.swap(used);
  rung.compact = compact;
  rung.normal = oneNormal;
  glGenVertexArrays(1, &rung.vao);
  glGenBuffers(1, &rung.vbo);
  glGenBuffers(1, &rung.ibo);
  glBindVertexArray(rung.vao);
  glBindBuffer(GL_ARRAY_BUFFER, rung.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rung.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  const GLsizei stride = GLsizei(floats * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
  if (!compact) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)12);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)24);
  }
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, (void*)(stride - sizeof(float)));
  glBindVertexArray(0);
  rung.count = GLsizei(idx.size());
}

void GlRendererImpl::ReleaseBatch(StaticBatch& b) {
  for (auto& rung : b.rungs) {
    if (rung.vao) glDeleteVertexArrays(1, &rung.vao);
    if (rung.vbo) glDeleteBuffers(1, &rung.vbo);
    if (rung.ibo) glDeleteBuffers(1, &rung.ibo);
  }
  b.rungs.clear();
}

// Sorts this frame's static renderers into batches, rebuilding a batch only when its
// members changed (one came, moved or changed its mesh); one that left is hidden through
// the table. Then writes every member's colours into its batch's table, and the tables
// into the table buffer when any differs from what is there.
void GlRendererImpl::UpdateBatches() {
  const auto& ids = PropIds();
  std::map<BatchKey, std::vector<const Placed*>> buckets;
  for (const Placed& p : placed_) {
    BatchKey key;
    if (p.renderer && BatchKeyOf(p, key)) buckets[key].push_back(&p);
  }
  // A cell with more renderers than a table holds goes in parts. A renderer stays in the
  // part it was in, and one new to the cell joins the first part with room, so that one
  // leaving or coming rebuilds only its own part.
  const std::size_t cap = Graphics::batchMembersMax > 0
                              ? std::min(std::size_t(Graphics::batchMembersMax), tableMembers_)
                              : tableMembers_;
  for (auto it = buckets.begin(); it != buckets.end();) {
    BatchKey key = it->first;
    key.part = 1;
    if (it->second.size() <= cap && !batches_.count(key)) {
      ++it;
      continue;
    }
    key.part = 0;
    const auto cellFirst = batches_.lower_bound(key);
    auto partWas = [&](const MeshRenderer* r) {
      for (auto b = cellFirst; b != batches_.end() && b->first.CellTie() == key.CellTie(); ++b)
        if (b->second.slotOf.count(r)) return b->first.part;
      return -1;
    };
    std::vector<std::vector<const Placed*>> parts;
    std::vector<const Placed*> fresh;
    for (const Placed* p : it->second) {
      const int was = partWas(p->renderer);
      if (was < 0 || (std::size_t(was) < parts.size() && parts[std::size_t(was)].size() >= cap)) {
        fresh.push_back(p);
        continue;
      }
      if (std::size_t(was) >= parts.size()) parts.resize(std::size_t(was) + 1);
      parts[std::size_t(was)].push_back(p);
    }
    std::size_t room = 0;
    for (const Placed* p : fresh) {
      while (room < parts.size() && parts[room].size() >= cap) ++room;
      if (room == parts.size()) parts.emplace_back();
      parts[room].push_back(p);
    }
    it = buckets.erase(it);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (parts[k].empty()) continue;
      key.part = int(k);
      buckets.emplace_hint(it, key, std::move(parts[k]));
    }
  }
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (!buckets.count(it->first)) {
      ReleaseBatch(it->second);
      it = batches_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, members] : buckets) {
    StaticBatch& b = batches_[key];
    b.key = key;
    bool same = b.built;
    for (const Placed* p : members) {
      if (!same) break;
      auto slot = b.slotOf.find(p->renderer);
      if (slot == b.slotOf.end()) {
        same = false;
        break;
      }
      const auto& m = b.members[slot->second];
      same = m.mesh == p->renderer->mesh && m.version == p->renderer->mesh->version() && m.model == p->model;
    }
    if (!same) BuildBatch(b, members);
    std::fill(b.table.begin(), b.table.end(), glm::vec4(0.0f));
    b.anyGlow = false;
    b.glowing = 0;
    for (const Placed* p : members) {
      const MeshRenderer* r = p->renderer;
      std::size_t row = b.slotOf[r];
      glm::vec4 base = r->ResolveVector(ids.baseColor), emission = r->ResolveVector(ids.emission);
      bool glows = MayGlow(base, key.texture, nullptr, key.material->shader()->kind() == ShaderKind::Unlit,
                           std::max({emission.x, emission.y, emission.z}));
      b.anyGlow = b.anyGlow || glows;
      b.glowing += glows ? 1 : 0;
      b.table[row * 2] = base;
      b.table[row * 2 + 1] = {emission.x, emission.y, emission.z, glows ? 2.0f : 1.0f};
    }
    b.shown = members.size();
  }
  UploadTables();
}

void GlRendererImpl::UploadTables() {
  // Each batch's range starts where the driver allows one to be bound; the last is followed
  // by a whole block's length, as every bound range is one block long.
  tables_.clear();
  for (auto& [key, b] : batches_) {
    const std::size_t at = (tables_.size() * sizeof(glm::vec4) + tableAlign_ - 1) / tableAlign_ * tableAlign_;
    tables_.resize(at / sizeof(glm::vec4), glm::vec4(0.0f));
    b.tableOffset = GLintptr(at);
    tables_.insert(tables_.end(), b.table.begin(), b.table.end());
  }
  tables_.resize(tables_.size() + tableBytes_ / sizeof(glm::vec4), glm::vec4(0.0f));
  if (tables_ == tablesUploaded_) return;
  // New storage each time: the frame before may still be drawing from the old one.
  if (!tableBuffer_) glGenBuffers(1, &tableBuffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, tableBuffer_);
  glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(tables_.size() * sizeof(glm::vec4)), tables_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  std::swap(tables_, tablesUploaded_);
}

void GlRendererImpl::BindTable(const StaticBatch& b) {
  glBindBufferRange(GL_UNIFORM_BUFFER, 0, tableBuffer_, b.tableOffset, GLsizeiptr(tableBytes_));
}

void GlRendererImpl::DrawBatch(const StaticBatch& b, bool glowPass) {
  if (b.count == 0) return;
  const auto& mat = b.key.material;
  Program& surface = BatchProgram(mat->shader()->kind() == ShaderKind::Unlit, b.key.texture != nullptr, b.flat);
  if (!surface.id) return;
  Program& program = UseSurface(surface);
  glUniform1f(program["uAlpha"], 0.0f);
  const DecalProjector* decal = pass_.d->decal;
  const int layer = b.key.layer;
  glUniform1f(program["uBatchDecal"],
              decal && layer >= 0 && layer <= 31 && ((decal->receiverMask >> layer) & 1u) ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(b.key.texture));
  BindTable(b);
  if (mat->twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  const float error = glowPass ? pass_.d->glowLevelError : pass_.d->levelError;
  const StaticBatch::Rung& rung = b.rungs[b.RungWithin(error)];
  const View& v = pass_.d->view;
  const bool ortho = pass_.d->camera->orthographic;
  // Only the members that glow in the glow pass (the others would add only black); only the
  // groups in view, and of a surface drawn one side only, none that faces away from the eye.
  const bool some = glowPass && b.glowing < b.members.size();
  drawCounts_.clear();
  drawOffsets_.clear();
  GLsizei end = -1;
  auto add = [&](GLsizei first, GLsizei n) {
    if (n == 0) return;
    stats_.triangles += n / 3;
    if (first == end) {
      drawCounts_.back() += n;
    } else {
      drawCounts_.push_back(n);
      drawOffsets_.push_back((const void*)(std::uintptr_t(first) * 4));
    }
    end = first + n;
  };
  std::vector<const StaticBatch::Rung::Group*>& drawn = drawGroups_;
  drawn.clear();
  float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
  for (const StaticBatch::Rung::Group& group : rung.groups) {
    if (!Visible(v, group.facing.box())) continue;
    if (Graphics::frustumCulling && !mat->twoSided &&
        (ortho ? group.facing.FacesAwayAlong(v.forward) : group.facing.FacesAwayFrom(v.position)))
      continue;
    drawn.push_back(&group);
    if (group.level) {
      lowest = std::min(lowest, group.lowest);
      highest = std::max(highest, group.highest);
    }
  }
  // The level groups are drawn on their own, after the rest as they lie, where the projected
  // textures need no level on them (which is found out by binding those samplers).
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const std::vector<WorldPlane> planes = {{{0.0f, lowest, 0.0f}, up, {}, {}}, {{0.0f, highest, 0.0f}, up, {}, {}}};
  const std::shared_ptr<Texture> noMaps[2];
  unsigned samplers = lowest <= highest ? LevelFreeSamplers(planes, noMaps) : 0u;
  UnbindSamplers(samplers);
  glBindVertexArray(rung.vao);
  if (rung.compact) {
    // The current values, not the vertex array's: set before every such draw.
    glVertexAttrib3fv(1, glm::value_ptr(rung.normal));
    glVertexAttrib2f(2, 0.0f, 0.0f);
  }
  for (const bool levelPart : {false, true}) {
    drawCounts_.clear();
    drawOffsets_.clear();
    end = -1;
    for (const StaticBatch::Rung::Group* group : drawn) {
      if (samplers && group->level != levelPart) continue;
      if (!some) {
        add(group->first, group->count);
        continue;
      }
      for (std::uint32_t r = group->firstRun; r < group->firstRun + group->runs; ++r) {
        const StaticBatch::Rung::MemberRun& run = rung.memberRuns[r];
        if (b.Shown(run.member) && b.Glows(run.member)) add(run.first, run.count);
      }
    }
    if (drawCounts_.empty()) continue;
    if (levelPart) LevelFreeSamplers(planes, noMaps);
    if (drawCounts_.size() == 1)
      glDrawElements(GL_TRIANGLES, drawCounts_[0], GL_UNSIGNED_INT, drawOffsets_[0]);
    else
      glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(),
                          GLsizei(drawCounts_.size()));
    ++stats_.drawCalls;
    if (!samplers) break;  // all of it in one draw
  }
  UnbindSamplers(samplers);
  if (!glowPass) stats_.meshes += int(b.shown);
}

// ---- the scene passes ------------------------------------------------------------------

bool GlRendererImpl::InMask(std::uint32_t mask, const GameObject& object) {
  int layer = object.layer();
  return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u);
}

void GlRendererImpl::BeginTarget(const Camera& camera, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (camera.clearFlags == CameraClear::SolidColor) {
    auto& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

GlRendererImpl::View GlRendererImpl::MakeView(const Camera& camera, int width, int height) {
  View v;
  v.width = width;
  v.height = height;
  v.viewProj = camera.viewProjection();
  v.position = camera.transform().position();
  v.right = camera.transform().right();
  v.up = camera.transform().up();
  v.forward = camera.transform().forward();
  v.mask = camera.cullingMask;
  const glm::mat4& m = v.viewProj;
  glm::vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  glm::vec4 pl[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                     rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(glm::vec3(pl[i]));
    v.planes[i] = {glm::vec3(pl[i]) / len, pl[i].w / len};
  }
  if (!camera.orthographic && camera.fieldOfView > 0.0f && camera.fieldOfView < 180.0f) {
    v.focalPixels = 0.5f * float(height) / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const glm::mat4 unproject = glm::inverse(v.viewProj);
    for (int i = 0; i < 4; ++i) {
      const glm::vec4 near = unproject * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, -1.0f, 1.0f);
      const glm::vec4 far = unproject * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, 1.0f, 1.0f);
      v.cornerRays[i] = glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w);
    }
  }
  return v;
}

void GlRendererImpl::Gather(ViewDraw& d) {
  const View& v = d.view;
  d.opaque.clear();
  d.transparent.clear();
  d.batches.clear();
  for (auto& [key, b] : batches_)
    if (b.shown > 0 && (v.mask >> key.layer & 1u) && key.layer >= 0 && key.layer <= 31 && Visible(v, b.bounds))
      d.batches.push_back(&b);
  const auto& renderers = RenderRegistry::Get().renderers;
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    if (!InMask(v.mask, *r->gameObject())) continue;
    const auto& mat = r->sharedMaterial();
    if (const Placed& p = placed_[i]; p.renderer) {
      if (p.batchable || !Visible(v, p.bounds)) continue;
      if (mat->transparent())
        d.transparent.push_back(
            {r, &p, glm::distance(v.position, p.bounds.center), mat->renderQueue, r->sortingOrder, -1});
      else
        d.opaque.push_back(&p);
    } else if (dynamic_cast<MeshRenderer*>(r)) {
      continue;  // without a mesh
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
      if (ps->particleCount() == 0) continue;
      Bounds b = ps->bounds();
      if (!Visible(v, b)) continue;
      d.transparent.push_back(
          {r, nullptr, glm::distance(v.position, b.center), std::max(mat->renderQueue, 3000), r->sortingOrder, -1});
    } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
      if (lr->positionCount() < 2) continue;
      Bounds b = lr->bounds();
      if (!Visible(v, b)) continue;
      d.transparent.push_back(
          {r, nullptr, glm::distance(v.position, b.center), std::max(mat->renderQueue, 3000), r->sortingOrder, -1});
    }
  }
  for (const Placed* p : d.opaque) p->renderer->MarkSeen();
  for (auto& item : d.transparent) item.renderer->MarkSeen();
  for (const StaticBatch* b : d.batches)
    for (std::size_t i = 0; i < b->members.size(); ++i)
      if (b->Shown(i)) b->members[i].renderer->MarkSeen();
  // By the level drawn, so that the instances of each level stay together.
  d.levelError = LevelErrorOf(d, *d.camera, v.height, keptLevel_);
  const float error = d.levelError;
  for (StaticBatch* b : d.batches)
    if (std::size_t k = b->RungWithin(error); !b->rungs[k].Made()) MakeRung(*b, k);
  std::sort(d.opaque.begin(), d.opaque.end(), [error](const Placed* pa, const Placed* pb) {
    const MeshRenderer *a = pa->renderer, *b = pb->renderer;
    const auto &ma = a->sharedMaterial(), &mb = b->sharedMaterial();
    if (ma->renderQueue != mb->renderQueue) return ma->renderQueue < mb->renderQueue;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    if (ma.get() != mb.get()) return ma.get() < mb.get();
    return DrawnMesh(*pa, error).get() < DrawnMesh(*pb, error).get();
  });
  // Back to front within queue and sorting order.
  std::stable_sort(d.transparent.begin(), d.transparent.end(), [](const TransparentItem& a, const TransparentItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
}

// Appends to `groups` one instance, merged into the last group when that group shares mesh,
// material and textures.
static void AddToGroups(std::vector<MeshGroup>& groups, std::vector<Instance>& instances, MeshRenderer* r,
                        const std::shared_ptr<Mesh>& mesh, const Instance& in, const std::shared_ptr<Texture>& a,
                        const std::shared_ptr<Texture>& b, int mode) {
  if (!groups.empty()) {
    auto& last = groups.back();
    if (last.firstInstance + last.count == instances.size() && last.first->sharedMaterial() == r->sharedMaterial() &&
        last.mesh == mesh && last.a == a && last.b == b && last.mode == mode) {
      instances.push_back(in);
      ++last.count;
      return;
    }
  }
  groups.push_back({r, a, b, std::uint32_t(instances.size()), 1, mode, mesh});
  instances.push_back(in);
}

void GlRendererImpl::BuildInstances(ViewDraw& d, bool withGlow) {
  d.groups.clear();
  d.glowGroups.clear();
  d.glows = false;
  struct Glowing {
    MeshRenderer* r;
    std::shared_ptr<Mesh> mesh;
    Instance in;
    std::shared_ptr<Texture> a, b;
    int mode;
  };
  std::vector<Glowing> glowing;
  const int glowHeight = std::max(d.view.height / 4, 1);
  d.glowLevelError = withGlow ? LevelErrorOf(d, *d.camera, glowHeight, keptGlowLevel_) : 0.0f;
  for (const Placed* p : d.opaque) {
    MeshRenderer* r = p->renderer;
    std::shared_ptr<Texture> a, b;
    int mode = 0;
    Instance in = MakeInstance(*p, a, b, mode);
    const std::shared_ptr<Mesh>& mesh = DrawnMesh(*p, d.levelError);
    in.worldAxis.w = d.decal && InMask(d.decal->receiverMask, *r->gameObject()) ? 1.0f : 0.0f;
    if (withGlow) {
      // Emission and the flow's ring on top of the lit colour.
      float glow = std::max({in.emission.x, in.emission.y, in.emission.z, in.flowColor.x * in.flowParams2.x,
                             in.flowColor.y * in.flowParams2.x, in.flowColor.z * in.flowParams2.x});
      if (MayGlow(in.base, a, mode == 3 ? b : nullptr, mode == 1, glow)) {
        d.glows = true;
        glowing.push_back({r, DrawnMesh(*p, d.glowLevelError), in, a, b, mode});
      }
    }
    AddToGroups(d.groups, instances_, r, mesh, in, a, b, mode);
  }
  d.glowBatches.clear();
  if (withGlow)
    for (StaticBatch* b : d.batches) {
      if (!b->anyGlow) continue;
      if (std::size_t k = b->RungWithin(d.glowLevelError); !b->rungs[k].Made()) MakeRung(*b, k);
      d.glowBatches.push_back(b);
      d.glows = true;
    }
  // The glow pass draws only what glows, from its own slice of the instance buffer.
  for (auto& g : glowing) AddToGroups(d.glowGroups, instances_, g.r, g.mesh, g.in, g.a, g.b, g.mode);
  for (auto& item : d.transparent)
    if (item.placed) {
      std::shared_ptr<Texture> a, b;
      int mode = 0;
      Instance in = MakeInstance(*item.placed, a, b, mode);
      item.group = int(d.transparentGroups.size());
      d.transparentGroups.push_back(
          {item.placed->renderer, a, b, std::uint32_t(instances_.size()), 1, mode, item.placed->renderer->mesh});
      instances_.push_back(in);
    }
}

void GlRendererImpl::UploadInstances() {
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
}

void GlRendererImpl::Prepare(ViewDraw& d, const Camera& camera, int width, int height, bool withGlow) {
  d.view = MakeView(camera, width, height);
  d.camera = &camera;
  d.transparentGroups.clear();
  d.decal = nullptr;
  for (auto* decal : RenderRegistry::Get().decals)
    if (DrawsDecal(d.view, *decal)) {
      d.decal = decal;
      d.worldToDecal = glm::inverse(DecalToWorld(*decal));
      break;
    }
  Gather(d);
  BuildInstances(d, withGlow);
}

float GlRendererImpl::LevelErrorOf(const ViewDraw& d, const Camera& camera, int height,
                                   std::unordered_map<const Camera*, KeptLevel>& keptLevels) {
  float nearest = std::numeric_limits<float>::infinity();
  for (const StaticBatch* b : d.batches)
    if (b->rungs.size() > 1) nearest = std::min(nearest, DistanceTo(d.view.position, b->bounds));
  for (const Placed* p : d.opaque)
    if (!p->renderer->mesh->levels.empty()) nearest = std::min(nearest, DistanceTo(d.view.position, p->bounds));
  KeptLevel& kept = keptLevels.try_emplace(&camera, KeptLevel{-1.0f, 0}).first->second;
  kept.frame = frames_;
  if (!std::isfinite(nearest) || Graphics::levelPixels <= 0.0f) {
    kept.error = -1.0f;  // nothing levelled in view: the next one starts afresh
    return 0.0f;
  }
  kept.error = KeptLevelError(kept.error, Graphics::levelPixels * UnitsPerPixel(camera, height, nearest));
  return kept.error;
}

bool GlRendererImpl::DrawsDecal(const View& v, const DecalProjector& decal) {
  return decal.material && decal.fadeFactor > 0 && InMask(v.mask, *decal.gameObject());
}

glm::mat4 GlRendererImpl::DecalToWorld(const DecalProjector& decal) {
  return decal.transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), decal.size);
}

void GlRendererImpl::SetDecal(Program& program, const ViewDraw& d) {
  if (!d.decal) return;
  const auto& ids = PropIds();
  const DecalProjector& decal = *d.decal;
  auto tex = decal.material->GetTexture(ids.baseMap);
  if (!tex) tex = decal.material->GetTexture(ids.mainTex);
  glUniformMatrix4fv(program["uWorldToDecal"], 1, GL_FALSE, glm::value_ptr(d.worldToDecal));
  glUniform4fv(program["uDecalColor"], 1, glm::value_ptr(decal.material->GetVector(ids.baseColor)));
  glUniform4f(program["uDecalUv"], decal.uvScale.x, decal.uvScale.y, decal.uvOffset.x, decal.uvOffset.y);
  glUniform1f(program["uDecalFade"], decal.fadeFactor);
  glUniform1i(program["uDecalMap"], 4);
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_2D, TextureFor(tex, true));
  glActiveTexture(GL_TEXTURE0);
}

void GlRendererImpl::DrawOpaque(const ViewDraw& d) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_CULL_FACE);
  BeginMeshPass(d, false);
  for (const StaticBatch* b : d.batches) DrawBatch(*b, false);
  for (auto& g : d.groups) DrawGroup(g, false);
}

// The silhouette into the stencil, then the pushed-out mesh around it.
void GlRendererImpl::DrawOutlines(const View& v) {
  auto& outlines = RenderRegistry::Get().outlines;
  if (std::none_of(outlines.begin(), outlines.end(), [](OutlineHighlight* o) { return o->isOn(); })) return;
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(outline_.Ready().id);
  glUniformMatrix4fv(outline_["uViewProj"], 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform2f(outline_["uPixel"], 2.0f / float(v.width), 2.0f / float(v.height));
  for (auto* o : outlines) {
    if (!o->isOn()) continue;
    auto parts = o->gameObject()->GetComponentsInChildren<MeshRenderer>(false);
    glClear(GL_STENCIL_BUFFER_BIT);
    for (int step = 0; step < 2; ++step) {
      if (step == 0) {  // the silhouette, into the stencil only
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUniform1f(outline_["uWidth"], 0.0f);
      } else {
        glStencilFunc(GL_NOTEQUAL, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUniform1f(outline_["uWidth"], o->width);
        glUniform4fv(outline_["uColor"], 1, glm::value_ptr(o->color.vec()));
      }
      for (auto* mr : parts) {
        if (!mr->isActiveAndEnabled()) continue;
        GpuMesh* g = MeshFor(mr->mesh);
        if (!g) continue;
        glm::mat4 model = mr->transform().localToWorldMatrix();
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(outline_["uModel"], 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(outline_["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normal));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += g->count / 3;
      }
    }
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
}

// Decals over the opaque surfaces inside their boxes: the single meshes one by one, each
// static batch in one draw (its fragments outside the box are discarded, as are a single
// mesh's).
void GlRendererImpl::DrawDecals(const ViewDraw& d) {
  const auto& ids = PropIds();
  auto& decals = RenderRegistry::Get().decals;
  if (decals.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  for (auto* decal : decals) {
    if (decal == d.decal || !DrawsDecal(d.view, *decal)) continue;
    glm::mat4 toWorld = DecalToWorld(*decal);
    Bounds box = Bounds{glm::vec3(0.0f), glm::vec3(0.5f)}.Transformed(toWorld);
    glm::mat4 toDecal = glm::inverse(toWorld);
    auto tex = decal->material->GetTexture(ids.baseMap);
    if (!tex) tex = decal->material->GetTexture(ids.mainTex);
    auto useProgram = [&](Program& p) {
      glUseProgram(p.id);
      glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(d.view.viewProj));
      glUniform1i(p["uBaseMap"], 0);
      glUniformMatrix4fv(p["uWorldToDecal"], 1, GL_FALSE, glm::value_ptr(toDecal));
      glUniform4fv(p["uBaseColor"], 1, glm::value_ptr(decal->material->GetVector(ids.baseColor)));
      glUniform4f(p["uUvTransform"], decal->uvScale.x, decal->uvScale.y, decal->uvOffset.x, decal->uvOffset.y);
      glUniform1f(p["uFade"], decal->fadeFactor);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(tex, true));
    };
    useProgram(decal_.Ready());
    for (const Placed* p : d.opaque) {
      if (!InMask(decal->receiverMask, *p->renderer->gameObject()) || !box.Intersects(p->bounds)) continue;
      GpuMesh* g = MeshFor(DrawnMesh(*p, d.levelError));
      if (!g) continue;
      glUniformMatrix4fv(decal_["uModel"], 1, GL_FALSE, glm::value_ptr(p->model));
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += g->count / 3;
    }
    bool batchProgram = false;
    for (const StaticBatch* b : d.batches) {
      const int layer = b->key.layer;
      if (b->count == 0 || layer < 0 || layer > 31 || !((decal->receiverMask >> layer) & 1u) ||
          !box.Intersects(b->bounds))
        continue;
      if (!batchProgram) {
        useProgram(decalBatch_.Ready());
        batchProgram = true;
      }
      BindTable(*b);
      const StaticBatch::Rung& rung = b->rungs[b->RungWithin(d.levelError)];
      glBindVertexArray(rung.vao);
      glDrawElements(GL_TRIANGLES, rung.count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += rung.count / 3;
    }
  }
  glDepthMask(GL_TRUE);
}

// Transparent meshes, lines and particles in the gathered order; consecutive sprites with
// one texture and tint share a draw, a mesh in between splits them.
void GlRendererImpl::DrawTransparent(const ViewDraw& d) {
  if (d.transparent.empty()) return;
  const auto& ids = PropIds();
  const View& v = d.view;
  spriteVerts_.clear();
  spriteIdx_.clear();
  runs_.clear();
  ops_.clear();
  for (auto& item : d.transparent) {
    Renderer* r = item.renderer;
    if (item.group >= 0) {
      ops_.push_back({item.group, -1});
      continue;
    }
    auto first = static_cast<std::uint32_t>(spriteIdx_.size());
    if (auto* ps = dynamic_cast<ParticleSystem*>(r))
      BuildParticles(v, *ps);
    else if (auto* lr = dynamic_cast<LineRenderer*>(r))
      BuildLine(v, *lr);
    auto tex = r->ResolveTexture(ids.baseMap);
    if (!tex) tex = r->ResolveTexture(ids.mainTex);
    bool lastIsRun = !ops_.empty() && ops_.back().mesh < 0 && ops_.back().run == int(runs_.size()) - 1;
    if (AddSpriteRun(tex, r->ResolveVector(ids.baseColor), first, lastIsRun))
      ops_.push_back({-1, int(runs_.size()) - 1});
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!spriteIdx_.empty()) {
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteVerts_.size() * sizeof(SpriteVertex)), spriteVerts_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(spriteIdx_.size() * 4), spriteIdx_.data(), GL_STREAM_DRAW);
  }
  bool meshState = false, spriteState = false;
  Program* spriteProgram = nullptr;
  for (auto& op : ops_) {
    if (op.mesh >= 0) {
      if (!meshState) {
        BeginMeshPass(d, false);
        meshState = true;
        spriteState = false;
        spriteProgram = nullptr;
      }
      const MeshGroup& group = d.transparentGroups[std::size_t(op.mesh)];
      glDepthMask(group.first->sharedMaterial()->zWrite ? GL_TRUE : GL_FALSE);
      glEnable(GL_BLEND);
      DrawGroup(group, true);
      continue;
    }
    if (!spriteState) {
      glBindVertexArray(spriteVao_);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      spriteState = true;
      meshState = false;
    }
    auto& run = runs_[std::size_t(op.run)];
    // Without a texture a run reads white, which multiplies by one: the plain program gives the
    // same colours.
    Program& program = run.texture ? sprite_ : plainSprite_;
    if (&program != spriteProgram) {
      spriteProgram = &program;
      glUseProgram(program.Ready().id);
      glUniformMatrix4fv(program["uViewProj"], 1, GL_FALSE, glm::value_ptr(v.viewProj));
      glUniform1i(program["uBaseMap"], 0);
    }
    if (run.texture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureFor(run.texture));
    }
    run.opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    glUniform4fv(program["uTint"], 1, glm::value_ptr(run.tint));
    glDrawElements(GL_TRIANGLES, GLsizei(run.count), GL_UNSIGNED_INT, (void*)(std::uintptr_t(run.first) * 4));
    ++stats_.drawCalls;
    stats_.triangles += int(run.count / 3);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRendererImpl::DrawScene(const ViewDraw& d) {
  BeginTarget(*d.camera, d.view.width, d.view.height);
  DrawOpaque(d);
  DrawOutlines(d.view);
  DrawDecals(d);
  DrawTransparent(d);
  glBindVertexArray(0);
}

void GlRendererImpl::InitOverlayTarget(OverlayTarget& t) {
  glGenVertexArrays(1, &t.vao);
  glBindVertexArray(t.vao);
  glGenBuffers(1, &t.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, t.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, rgba));
  glBindVertexArray(0);
}

Program& GlRendererImpl::Overlay(int kind, bool oneColourEach) {
  Program& program = overlay_[std::size_t(kind * 2 + (oneColourEach ? 1 : 0))];
  if (program.id || program.failed) return program;
  const char* fragments[] = {glsl::kOverlayPlainFragment, glsl::kOverlayTextureFragment,
                             glsl::kOverlayHalftoneFragment};
  const std::string define = oneColourEach ? "#define COLOUR flat\n" : "#define COLOUR\n";
  return program.BuildVariant(glsl::kOverlayVertex, fragments[kind], define, define);
}

Program* GlRendererImpl::OverlayProgram(const DrawRun2D& run) {
  const int kind = !run.texture ? 0 : run.effect != DrawEffect2D::Halftone ? 1 : 2;
  Program& program = Overlay(kind, run.oneColourEach);
  return program.id ? &program : nullptr;
}

void GlRendererImpl::DrawOverlay(const OverlayContext& context, OverlayTarget& target, std::uint32_t from) {
  if (!target.uploaded || target.from != from || !(overlayList_ == target.drawn) || !target.runs.TexturesUnchanged()) {
    // The list just built becomes the one drawn; the old one's buffers take the next build.
    std::swap(overlayList_, target.drawn);
    target.from = from;
    target.runs.Build(target.drawn, from);
    const auto& verts = target.runs.vertices;
    glBindBuffer(GL_ARRAY_BUFFER, target.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex2D)), verts.data(), GL_STREAM_DRAW);
    target.uploaded = true;
  }
  const auto& runs = target.runs.runs;
  for (const auto& run : runs) stats_.overlayQuads += int(run.vertexCount / 6);
  if (runs.empty()) return;
  // Images about to go up for the first time (a portrait's layers) are decoded side by side.
  std::vector<const Texture*> fresh;
  for (const auto& run : runs) {
    if (!run.texture || run.texture->HasPixelsInMemory()) continue;
    auto up = textures_.find(run.texture->id());
    if (up == textures_.end() || up->second.version != run.texture->version()) fresh.push_back(run.texture.get());
  }
  Texture::MakePixelsTogether(std::move(fresh));
  glViewport(0, 0, context.width, context.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glBindVertexArray(target.vao);
  glActiveTexture(GL_TEXTURE0);
  Program* bound = nullptr;
  bool blending = true;
  for (const auto& run : runs) {
    // Clip rectangles are top-left based; the scissor box is bottom-left based.
    float x0 = std::max(run.clip.x, 0.0f), y0 = std::max(run.clip.y, 0.0f);
    float x1 = std::min(run.clip.x + run.clip.width, float(context.width));
    float y1 = std::min(run.clip.y + run.clip.height, float(context.height));
    if (x1 <= x0 || y1 <= y0 || run.vertexCount == 0) continue;
    Program* program = OverlayProgram(run);
    if (!program) continue;
    if (program != bound) {
      bound = program;
      glUseProgram(program->id);
      glUniform2f((*program)["uScreen"], float(context.width), float(context.height));
      if (run.texture) glUniform1i((*program)["uTex0"], 0);
    }
    // Blending full alpha over anything gives the source itself, at the cost of reading
    // every pixel under it.
    if (blending == run.opaque) {
      blending = !run.opaque;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    glScissor(GLint(x0), GLint(float(context.height) - y1), GLsizei(std::ceil(x1 - x0)), GLsizei(std::ceil(y1 - y0)));
    if (run.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(run.texture));
    glDrawArrays(GL_TRIANGLES, GLint(run.firstVertex), GLsizei(run.vertexCount));
    ++stats_.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

bool GlRendererImpl::MarkGlowTiles() {
  const int qw = bloomA_.width, qh = bloomA_.height;
  glowTexels_.resize(std::size_t(qw) * std::size_t(qh));
  // The driver finishes the glow pass first, as blurring it would make it do anyway.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bloomA_.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, qw, qh, GL_RGBA, GL_UNSIGNED_BYTE, glowTexels_.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // A pixel's glow comes from the texels within 6 of the texel under its centre: the blur
  // reads 5 out (its outer taps at 4.5, filtered) and adding it at full size reads one more.
  // One more for the rounding of where a centre falls; the blur goes two texels past the
  // cells for the same reads of their edge pixels.
  constexpr int kReach = 7;
  // Red, green and blue of a texel read as one word, whatever the machine's byte order.
  static const std::uint32_t rgb = [] {
    const std::uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0};
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    return word;
  }();
  return MarkNearLit(glowTexels_.data(), qw, qh, rgb, kReach, kCellTexels, glowTiles_, tilesX_, tilesY_);
}

GLsizei GlRendererImpl::UploadGlowQuads(glm::vec2 grow) {
  quads_.clear();
  CoverGlowTiles({glowTiles_.data(), tilesX_, tilesY_, kCellTexels, bloomA_.width, bloomA_.height}, grow, quads_);
  if (quads_.empty()) return 0;
  glBindVertexArray(tileVao_);
  glBindBuffer(GL_ARRAY_BUFFER, tileVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
  return GLsizei(quads_.size() / 2);
}

// The view's meshes that may glow, again at a quarter of the size, into the glow target:
// only their brightness above the threshold.
void GlRendererImpl::GlowOf(const ViewDraw& d) {
  if (!d.glows || (d.glowGroups.empty() && d.glowBatches.empty())) return;
  int qw = std::max(frameWidth_ / 4, 1), qh = std::max(frameHeight_ / 4, 1);
  // 8-bit targets: half-float ones are several times slower to sample in software.
  bloomA_.Ensure(qw, qh, GL_RGBA8, true);
  bloomB_.Ensure(qw, qh, GL_RGBA8, false);
  glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
  glViewport(0, 0, qw, qh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear((glowCleared_ ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT);
  glowCleared_ = true;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  BeginMeshPass(d, true);
  int meshes = stats_.meshes;
  for (auto& g : d.glowGroups) DrawGroup(g, false);
  for (const StaticBatch* b : d.glowBatches) DrawBatch(*b, true);
  stats_.meshes = meshes;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRendererImpl::RenderFrame() {
  stats_ = {};
  ++Graphics::framesDrawn;
  int w = Screen::width(), h = Screen::height();
  frameWidth_ = w;
  frameHeight_ = h;
  glowCleared_ = false;
  presented_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  MakeLevelsLeftOut();
  // The overlay first: a plain opaque quad over the whole screen (the loading screen) hides
  // the views under it, which then are not drawn at all (nor their shaders compiled).
  Graphics::BuildOverlay({nullptr, w, h}, overlayList_);
  const std::optional<DrawList2D::Cover> cover = overlayList_.TopmostCover(float(w), float(h));
  // A flat cover is the clear colour, which costs the rasteriser far less than the quad.
  const bool flat = cover && cover->flat;
  const std::uint32_t overlayFrom = cover ? cover->firstIndex + (flat ? 6 : 0) : 0;
  auto cams = RenderRegistry::Get().cameras;
  std::erase_if(cams, [](Camera* c) { return c->targetTexture != nullptr; });
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (cover) cams.clear();
  if (cams.empty()) {
    PresentPrevious();
    glViewport(0, 0, w, h);
    const std::uint32_t c = flat ? cover->rgba : 0x000000FFu;
    glClearColor(float(c >> 24) / 255.0f, float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  bool glow = Graphics::bloomIntensity > 0;
  views_.resize(cams.size());
  instances_.clear();
  ReadLight();
  Survey();
  UpdateBatches();
  for (std::size_t i = 0; i < cams.size(); ++i) Prepare(views_[i], *cams[i], w, h, glow);
  UploadInstances();
  // The glow first: reading it back and blurring it wait for it to be drawn, and it is the
  // smallest thing to wait for before the scene.
  bool addGlow = false;
  if (glow) {
    for (auto& d : views_) GlowOf(d);
    addGlow = glowCleared_ && MarkGlowTiles();
    if (addGlow) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glActiveTexture(GL_TEXTURE0);
      glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
      glViewport(0, 0, bloomB_.width, bloomB_.height);
      // Only where the glow is added: over the marked cells and two texels round them, for
      // the reads of their edge pixels between texels. The rest of the target is never read.
      if (GLsizei n = UploadGlowQuads(glm::vec2(4.0f / float(bloomB_.width), 4.0f / float(bloomB_.height)))) {
        glUseProgram(blur_.Ready().id);
        glUniform1i(blur_["uSource"], 0);
        glUniform2f(blur_["uStep"], 1.0f / float(bloomB_.width), 1.0f / float(bloomB_.height));
        glBindTexture(GL_TEXTURE_2D, bloomA_.color);
        glDrawArrays(GL_TRIANGLES, 0, n);
        ++stats_.drawCalls;
        glBindVertexArray(0);
        // The blur is a small scene: waiting here until it is drawn costs less than letting it
        // run on while the window's scene is worked out. Left running, it slows the first draws
        // of that scene, and in some runs adding the glow then made the driver finish the whole
        // scene before the interface, so the scene was rasterised while nothing else went on.
        glFinish();
      }
    }
  }
  // Everything off the window is drawn: the frame before may be shown now, and its
  // rasterising has overlapped this frame's work so far.
  PresentPrevious();
  for (auto& d : views_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawScene(d);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (addGlow) {
    // Add the blurred glow over the scene, on the cells near something that glows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    if (GLsizei n = UploadGlowQuads(glm::vec2(0.0f))) {
      // Whatever the scene's last pass left on: the cells face away under GL_CW culling.
      glDisable(GL_CULL_FACE);
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      glUseProgram(tile_.Ready().id);
      glUniform1i(tile_["uBloom"], 0);
      glUniform1f(tile_["uBloomIntensity"], Graphics::bloomIntensity);
      glBindTexture(GL_TEXTURE_2D, bloomB_.color);
      glDrawArrays(GL_TRIANGLES, 0, n);
      ++stats_.drawCalls;
      glBindVertexArray(0);
      glDisable(GL_BLEND);
    }
  }
  // The first frame under a cover shows only what is over it, drawn at full size: the
  // texture levels that only smaller drawings read can wait for the next frame.
  levelsLater_ = frames_ == 0 && cover;
  DrawOverlay({nullptr, w, h}, screenOverlay_, overlayFrom);
  levelsLater_ = false;
  GiveBackFreedMemory();
  if (++frames_ % 120 == 0) Purge();
  Graphics::lastFrame = stats_;
}

void GlRendererImpl::GiveBackFreedMemory() {
  if (Graphics::programsHeld > programsSeen_) newOnGpu_ = true;
  programsSeen_ = Graphics::programsHeld;
  if (!newOnGpu_ || (frames_ >= kTrimFrames && frames_ - trimmedFrame_ < kTrimFrames)) return;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  newOnGpu_ = false;
  trimmedFrame_ = frames_;
}

// The bound framebuffer's pixels, top row first, read straight into `rgba` (whose storage is
// reused) and turned upright in place: a second buffer of that size would only add to the peak.
static void ReadUpright(int width, int height, std::vector<std::uint8_t>& rgba) {
  const std::size_t row = std::size_t(width) * 4;
  rgba.resize(row * std::size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + std::ptrdiff_t(std::size_t(y) * row),
                     rgba.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                     rgba.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * row));
}

void GlRendererImpl::RenderToTexture(Camera& camera, RenderTexture& target) {
  FrameStats saved = stats_;
  rtTarget_.Ensure(target.width(), target.height(), GL_RGBA8, true);
  glBindFramebuffer(GL_FRAMEBUFFER, rtTarget_.fbo);
  instances_.clear();
  ReadLight();
  Survey();
  UpdateBatches();
  Prepare(textureView_, camera, target.width(), target.height(), false);
  UploadInstances();
  DrawScene(textureView_);
  Graphics::BuildOverlay({&camera, target.width(), target.height()}, overlayList_);
  DrawOverlay({&camera, target.width(), target.height()}, textureOverlay_);
  ReadUpright(target.width(), target.height(), target.pixels);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  stats_ = saved;
}

bool GlRendererImpl::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (frameWidth_ <= 0) return false;
  width = frameWidth_;
  height = frameHeight_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  ReadUpright(width, height, rgba);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  auto r = std::make_unique<GlRendererImpl>();
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace engine::platform
