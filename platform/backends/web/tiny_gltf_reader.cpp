// The glTF reader's code in the browser build: the window links Debian's compiled library, the
// page compiles the same header's implementation once, here, with its JSON and image readers.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
