#pragma once
// Internal to the GL backend: the GLSL sources of its programs.
namespace engine::platform::glsl {

// Meshes: lit, unlit, flowing rings, two-texture blend (uMode 0..3).
extern const char* kMeshVertex;
extern const char* kMeshFragment;
// What both surface vertex shaders hand on per vertex (cookie, decal, the sun on flat faces).
extern const char* kSurfaceProjection;
// Merged static meshes: world-space vertices, each naming its row of the member table.
extern const char* kBatchVertex;
// Their member table (a uniform block), put after the defines of both batch vertex shaders.
extern const char* kMemberTable;
// The outline: the mesh pushed out along its normals in screen space, one flat colour.
extern const char* kOutlineVertex;
extern const char* kFlatFragment;
// Decals: the receiver mesh again, the texture placed from decal space.
extern const char* kDecalVertex;
extern const char* kDecalFragment;
extern const char* kDecalBatchVertex;
// Lines and particles: world-space coloured, textured triangles.
extern const char* kSpriteVertex;
extern const char* kSpriteFragment;
extern const char* kPlainSpriteFragment;
// The 2D overlay: pixels, top-left origin.
extern const char* kOverlayVertex;
extern const char* kOverlayPlainFragment;
extern const char* kOverlayTextureFragment;
extern const char* kOverlayHalftoneFragment;
// The glow's passes, over screen tiles.
extern const char* kTileVertex;
extern const char* kBlurFragment;
extern const char* kCompositeFragment;

}  // namespace engine::platform::glsl
