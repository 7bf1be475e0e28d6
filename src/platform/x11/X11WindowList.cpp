// SPDX-License-Identifier: MIT
#include "platform/x11/X11WindowList.h"

#include "platform/x11/X11Properties_p.h"

#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>

namespace brivel {

namespace {

struct WindowListAtoms
{
    xcb_atom_t stacking, state, hidden, type, opacity, frameExtents, strutPartial, strut;
    std::vector<xcb_atom_t> ordinaryTypes; // layer 0
    std::vector<xcb_atom_t> otherTypes;    // known, any other layer
};

WindowListAtoms windowListAtoms(xcb_connection_t *connection)
{
    x11props::internAtoms(connection, {"_NET_CLIENT_LIST_STACKING",
                                       "_NET_WM_STATE",
                                       "_NET_WM_STATE_HIDDEN",
                                       "_NET_WM_WINDOW_TYPE",
                                       "_NET_WM_WINDOW_OPACITY",
                                       "_NET_FRAME_EXTENTS",
                                       "_NET_WM_STRUT_PARTIAL",
                                       "_NET_WM_STRUT",
                                       "_NET_WM_WINDOW_TYPE_NORMAL",
                                       "_NET_WM_WINDOW_TYPE_DIALOG",
                                       "_NET_WM_WINDOW_TYPE_UTILITY",
                                       "_NET_WM_WINDOW_TYPE_DESKTOP",
                                       "_NET_WM_WINDOW_TYPE_DOCK",
                                       "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                       "_NET_WM_WINDOW_TYPE_MENU",
                                       "_NET_WM_WINDOW_TYPE_SPLASH",
                                       "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                       "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                       "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                       "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                       "_NET_WM_WINDOW_TYPE_COMBO",
                                       "_NET_WM_WINDOW_TYPE_DND"});
    const auto atom = [connection](const char *name) { return x11props::atom(connection, name); };
    WindowListAtoms atoms{atom("_NET_CLIENT_LIST_STACKING"),
                          atom("_NET_WM_STATE"),
                          atom("_NET_WM_STATE_HIDDEN"),
                          atom("_NET_WM_WINDOW_TYPE"),
                          atom("_NET_WM_WINDOW_OPACITY"),
                          atom("_NET_FRAME_EXTENTS"),
                          atom("_NET_WM_STRUT_PARTIAL"),
                          atom("_NET_WM_STRUT"),
                          {},
                          {}};
    for (const char *name : {"_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
                             "_NET_WM_WINDOW_TYPE_UTILITY"})
        atoms.ordinaryTypes.push_back(atom(name));
    for (const char *name :
         {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_TOOLBAR",
          "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_SPLASH",
          "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
          "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
          "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND"})
        atoms.otherTypes.push_back(atom(name));
    return atoms;
}

bool listContains(const std::vector<uint32_t> &list, uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// 0 for an ordinary app window, 1 for anything else.
int windowListLayer(const WindowListAtoms &atoms, const std::vector<uint32_t> &types)
{
    // The first type the list's reader knows counts (the list is in order of preference); a
    // window without a known type is a normal one.
    for (const uint32_t type : types) {
        if (listContains(atoms.ordinaryTypes, type))
            return 0;
        if (listContains(atoms.otherTypes, type))
            return 1;
    }
    return 0;
}

/// The areas a strut reserves, in root pixels.
QList<QRectF> strutAreas(const std::vector<uint32_t> &strut, const QSizeF &root)
{
    QList<QRectF> areas;
    std::array<uint32_t, 12> v{};
    if (strut.size() >= 12) {
        std::copy_n(strut.begin(), 12, v.begin());
    } else if (strut.size() >= 4) {
        // The older form reserves whole edges.
        std::copy_n(strut.begin(), 4, v.begin());
        v[5] = v[7] = uint32_t(root.height()) - 1;
        v[9] = v[11] = uint32_t(root.width()) - 1;
    } else {
        return areas;
    }
    const auto span = [](uint32_t start, uint32_t end) {
        return end >= start ? end - start + 1.0 : 0.0;
    };
    if (v[0] > 0)
        areas.append(QRectF(0, v[4], v[0], span(v[4], v[5])));
    if (v[1] > 0)
        areas.append(QRectF(root.width() - v[1], v[6], v[1], span(v[6], v[7])));
    if (v[2] > 0)
        areas.append(QRectF(v[8], 0, span(v[8], v[9]), v[2]));
    if (v[3] > 0)
        areas.append(QRectF(v[10], root.height() - v[3], span(v[10], v[11]), v[3]));
    return areas;
}

QRectF scaledDown(const QRectF &rect, double ratio)
{
    return {rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio};
}

} // namespace

WindowListReading X11WindowList::read()
{
    WindowListReading reading;
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return reading;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    const xcb_window_t root = screen->root;
    const QSizeF rootSize(screen->width_in_pixels, screen->height_in_pixels);
    const double ratio = std::max(1.0, QGuiApplication::primaryScreen()
                                           ? QGuiApplication::primaryScreen()->devicePixelRatio()
                                           : 1.0);
    const WindowListAtoms atoms = windowListAtoms(connection);

    const std::vector<uint32_t> stacking = x11props::cardinals(connection, root, atoms.stacking,
                                                               XCB_ATOM_WINDOW);
    // Every window's requests go out before any reply is read: one round trip for the list.
    struct Asked
    {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t state, strutPartial, strut, extents, opacity, type;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Asked> asked;
    for (const xcb_window_t window : stacking) {
        // Our own windows carry ids from this connection's range.
        if ((window & ~setup->resource_id_mask) == setup->resource_id_base)
            continue;
        const auto property = [&](xcb_atom_t name, xcb_atom_t type) {
            return x11props::askCardinals(connection, window, name, type);
        };
        asked.push_back({xcb_get_window_attributes(connection, window),
                         property(atoms.state, XCB_ATOM_ATOM),
                         property(atoms.strutPartial, XCB_ATOM_CARDINAL),
                         property(atoms.strut, XCB_ATOM_CARDINAL),
                         property(atoms.frameExtents, XCB_ATOM_CARDINAL),
                         property(atoms.opacity, XCB_ATOM_CARDINAL),
                         property(atoms.type, XCB_ATOM_ATOM), xcb_get_geometry(connection, window),
                         xcb_translate_coordinates(connection, window, root, 0, 0)});
    }
    for (const Asked &window : asked) {
        // A window gone meanwhile answers with errors: they are dropped, not logged by Qt.
        xcb_generic_error_t *errors[3] = {};
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, window.attributes, &errors[0]);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, window.geometry,
                                                                    &errors[1]);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            connection, window.origin, &errors[2]);
        const std::vector<uint32_t> states = x11props::cardinalsReply(connection, window.state,
                                                                      XCB_ATOM_ATOM);
        std::vector<uint32_t> strut = x11props::cardinalsReply(connection, window.strutPartial,
                                                               XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> olderStrut = x11props::cardinalsReply(connection, window.strut,
                                                                          XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> extents = x11props::cardinalsReply(connection, window.extents,
                                                                       XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> opacity = x11props::cardinalsReply(connection, window.opacity,
                                                                       XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> types = x11props::cardinalsReply(connection, window.type,
                                                                     XCB_ATOM_ATOM);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::optional<QRectF> bounds;
        if (geometry && origin)
            bounds = QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(attributes);
        std::free(geometry);
        std::free(origin);
        for (xcb_generic_error_t *error : errors)
            std::free(error);
        if (!viewable || listContains(states, atoms.hidden))
            continue;

        if (strut.size() < 12)
            strut = olderStrut;
        for (const QRectF &area : strutAreas(strut, rootSize))
            reading.reservedAreas.append(scaledDown(area, ratio));
        if (!bounds)
            continue;
        // The frame the window manager drew around it covers the band as well.
        if (extents.size() >= 4)
            bounds->adjust(-double(extents[0]), -double(extents[2]), extents[1], extents[3]);
        const std::optional<double> alpha = opacity.empty()
                                                ? std::nullopt
                                                : std::optional<double>(double(opacity.front())
                                                                        / 0xFFFFFFFFu);
        const int layer = windowListLayer(atoms, types);
        reading.windows.append(
            WindowListReading::windowEntry(scaledDown(*bounds, ratio), layer, alpha));
    }
    return reading;
}

} // namespace brivel
