#pragma once

#include "core/figurecatalog.h"

#include <memory>

namespace zarno {

struct TMarkSettings;

// The mark dialog as the marks ask for it: the count, the size in
// millimetres and, for an angle mark, the side. The program registers the
// real dialog; until one is registered, every edit counts as cancelled.
class TMarkDialogFacade
{
public:
    virtual ~TMarkDialogFacade() = default;
    // Edits the settings; false when cancelled.
    virtual bool editMark(TFiguretype kind, TMarkSettings &settings) = 0;

    static std::unique_ptr<TMarkDialogFacade> install(std::unique_ptr<TMarkDialogFacade> dialog);
    // The settings change only when the dialog confirms them.
    static bool edit(TFiguretype kind, TMarkSettings &settings);
};

} // namespace zarno
