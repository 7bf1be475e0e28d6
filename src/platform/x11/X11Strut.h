// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace brivel {

/// A window's `_NET_WM_STRUT_PARTIAL`: how far it reserves space in from each edge of the root
/// window, and along which stretch of that edge (first and last pixel, inclusive). Device
/// pixels, X's root coordinates. All zero reserves nothing.
struct X11Strut
{
    quint32 left = 0;
    quint32 right = 0;
    quint32 top = 0;
    quint32 bottom = 0;
    quint32 leftStartY = 0;
    quint32 leftEndY = 0;
    quint32 rightStartY = 0;
    quint32 rightEndY = 0;
    quint32 topStartX = 0;
    quint32 topEndX = 0;
    quint32 bottomStartX = 0;
    quint32 bottomEndX = 0;

    bool isEmpty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    friend bool operator==(const X11Strut &, const X11Strut &) = default;
};

} // namespace brivel
