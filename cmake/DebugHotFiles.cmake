# A debug build optimizes the few files where a run spends its time on arithmetic and
# bookkeeping that holds no game rule: ray casts and colliders, transforms, the navigation
# grid, animation, the scene's per-frame walk and its objects, image decoding, the glyph
# atlas, and the built-in map's parse and shapes.
# Unoptimized, they take most of a headless run and of every test that starts the game.
# The vector maths is forced inline there: left to the linker, its calls would go to the
# unoptimized copies the other files make. Their floating point is the optimized builds'
# (no contraction, no fast math), so a run gives the same results in every build. Turn
# the option off to step through them plainly.
option(GRAFT_DEBUG_HOT_FILES_OPTIMIZED "Optimize the hot engine and map files in debug builds" ON)
if(GRAFT_DEBUG_HOT_FILES_OPTIMIZED AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(GRAFT_DEBUG_HOT_FILES
      ${GRAFT_SRC}/engine/physics/Collider.cpp
      ${GRAFT_SRC}/engine/physics/Physics.cpp
      ${GRAFT_SRC}/engine/scene/Transform.cpp
      ${GRAFT_SRC}/engine/scene/Scene.cpp
      ${GRAFT_SRC}/engine/scene/GameObject.cpp
      ${GRAFT_SRC}/engine/nav/NavMesh.cpp
      ${GRAFT_SRC}/engine/anim/Animator.cpp
      ${GRAFT_SRC}/engine/assets/Assets.cpp
      ${GRAFT_SRC}/engine/ui/Font.cpp
      ${GRAFT_SRC}/world/MapAsset.cpp
      ${GRAFT_SRC}/world/MapShapes.cpp
      ${GRAFT_SRC}/world/MapBuilder.cpp)
  # Appended: a file may carry definitions of its own (the asset folder's).
  set_property(SOURCE ${GRAFT_DEBUG_HOT_FILES} DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY COMPILE_OPTIONS -O2)
  set_property(SOURCE ${GRAFT_DEBUG_HOT_FILES} DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY COMPILE_DEFINITIONS
               GLM_FORCE_INLINE)
endif()
