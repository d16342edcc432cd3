#pragma once

namespace zarno {

class TShapeFactory;

// Every kind of shape the program knows, registered with the factory that
// reads documents and makes figures: the window and the command-line export
// must read the same files.
void registerEveryRelationClass(TShapeFactory &factory);

} // namespace zarno
