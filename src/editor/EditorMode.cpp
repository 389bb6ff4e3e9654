#include "EditorMode.h"

namespace tesvane::editor {

QString modeCaption(EditorMode mode)
{
    switch (mode) {
    case EditorMode::NewLog:
        return newLogCaption;
    case EditorMode::NewSawn:
        return newSawnCaption;
    case EditorMode::ReviewLog:
        return reviewLogCaption;
    case EditorMode::ReviewSawn:
        return reviewSawnCaption;
    }
    return {};
}

} // namespace tesvane::editor
