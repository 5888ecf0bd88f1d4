// The game library; its subsystems live beside this file's folder.
namespace graft {
int GameLibraryLinked() { return 1; }
}  // namespace graft
