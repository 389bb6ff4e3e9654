#pragma once

#include <QString>

namespace tesvane::update {

// What the update shows and asks while it runs. The window shows it in its
// status bar and progress bar; the command line prints it. Implementations
// must accept calls from the download worker's thread.
class UpdateUi
{
public:
    virtual ~UpdateUi() = default;
    virtual void showStatus(const QString &text) = 0;
    // Shows the progress bar with the given maximum, position 0.
    virtual void startProgress(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    // The user's consent to download; true for OK.
    virtual bool askToUpdate(const QString &text) = 0;
};

} // namespace tesvane::update
