// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/layer/DesktopLayerDisplays.h"

#include <QList>

namespace brivel::test {

/// The desktop layer's windows without windows: records what the layer controller asks.
class FakeDesktopLayerDisplays final : public DesktopLayerDisplays
{
public:
    bool isObserving() const override { return observing; }
    void observe() override
    {
        observing = true;
        ++observes;
    }
    void reconcile() override { ++reconciles; }
    void prepareToShow() override { ++preparations; }
    void setVisible(bool value) override { visible = value; }
    void teardown() override
    {
        observing = false;
        ++teardowns;
    }
    void setFileManagerDrawsIcons(bool draws) override { fileManagerDraws.append(draws); }

    bool observing = false;
    bool visible = false;
    int observes = 0;
    int reconciles = 0;
    int preparations = 0;
    int teardowns = 0;
    QList<bool> fileManagerDraws;
};

} // namespace brivel::test
