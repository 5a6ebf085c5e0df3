"""What the layout checks leave out of the source tree they read."""
import os


def build_folder(path):
    """A build folder of the tree: named build..., or holding CMake's cache
    whatever its name (the bench's bench-build, a second configuration)."""
    return os.path.basename(path).startswith('build') or os.path.isfile(os.path.join(path, 'CMakeCache.txt'))
