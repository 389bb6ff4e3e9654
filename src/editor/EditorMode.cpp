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

std::optional<EditorMode> modeFromCaption(const QString &caption)
{
    for (EditorMode mode : {EditorMode::NewLog, EditorMode::NewSawn, EditorMode::ReviewLog,
                            EditorMode::ReviewSawn}) {
        if (caption == modeCaption(mode))
            return mode;
    }
    return std::nullopt;
}

} // namespace tesvane::editor
