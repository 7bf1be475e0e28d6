// SPDX-License-Identifier: MIT
#include "style/FontCatalog.h"

#include <QFontDatabase>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace brivel {

const QList<FontSubstitute> &FontCatalog::substitutes()
{
    // Look-alikes from Debian's font packages (scripts/setup installs them; README.md lists them).
    // Each keeps the spirit of its family: same designer lineage where one exists (Charis from
    // Carter's Charter for Georgia, Menlo's own parent DejaVu Sans Mono, Z003 after Zapf's
    // chancery hand for Zapfino), else the nearest genre (geometric, Didone, flared, roundhand).
    static const QList<FontSubstitute> table{
        {FontFamily::SfPro, u"sans-serif"_s, u"fonts-dejavu-core"_s},
        {FontFamily::SfRounded, u"Quicksand"_s, u"fonts-quicksand"_s},
        {FontFamily::SfMono, u"monospace"_s, u"fonts-dejavu-core"_s},
        {FontFamily::NewYork, u"serif"_s, u"fonts-dejavu-core"_s},
        {FontFamily::AvenirNext, u"Lato"_s, u"fonts-lato"_s},
        {FontFamily::Futura, u"League Spartan"_s, u"fonts-league-spartan"_s},
        {FontFamily::Didot, u"GFS Didot"_s, u"fonts-gfs-didot"_s},
        {FontFamily::Baskerville, u"Baskervald ADF Std"_s, u"fonts-adf-baskervald"_s},
        {FontFamily::Georgia, u"Charis SIL"_s, u"fonts-sil-charis"_s},
        {FontFamily::Menlo, u"DejaVu Sans Mono"_s, u"fonts-dejavu-core"_s},
        {FontFamily::AmericanTypewriter, u"Go Mono"_s, u"fonts-go"_s},
        {FontFamily::ChalkboardSE, u"Comic Neue"_s, u"fonts-comic-neue"_s},
        {FontFamily::MarkerFelt, u"Rufscript"_s, u"fonts-rufscript"_s},
        {FontFamily::Copperplate, u"Mekanus ADF Titling Std"_s, u"fonts-adf-mekanus"_s},
        {FontFamily::Optima, u"Libris ADF Std"_s, u"fonts-adf-libris"_s},
        {FontFamily::GillSans, u"Gillius ADF"_s, u"fonts-adf-gillius"_s},
        {FontFamily::HoeflerText, u"EB Garamond"_s, u"fonts-ebgaramond"_s},
        {FontFamily::SnellRoundhand, u"Dancing Script"_s, u"fonts-dancingscript"_s},
        {FontFamily::Papyrus, u"Klaudia"_s, u"fonts-klaudia-berenika"_s},
        {FontFamily::Zapfino, u"Z003"_s, u"fonts-urw-base35"_s},
    };
    return table;
}

QList<FontFamily> FontCatalog::systemFamilies()
{
    return {FontFamily::SfPro, FontFamily::SfRounded, FontFamily::SfMono, FontFamily::NewYork};
}

FontCatalog FontCatalog::systemOnly()
{
    return {systemFamilies(), {}};
}

FontCatalog FontCatalog::fromInstalledFamilies(const QStringList &installedNames)
{
    const QSet<QString> installed(installedNames.cbegin(), installedNames.cend());
    FontCatalog catalog;
    for (const FontSubstitute &substitute : substitutes()) {
        const FontFamily family = substitute.family;
        // A real font of the family's own name wins over the look-alike.
        QString face;
        if (installed.contains(rawValue(family)))
            face = rawValue(family);
        else if (installed.contains(substitute.face))
            face = substitute.face;

        // The system families are drawn with the desktop's designs, so they never depend on a
        // package; only the rounded one has a face of its own to record.
        if (isSystemFamily(family)) {
            catalog.available.append(family);
            if (family == FontFamily::SfRounded && !face.isEmpty())
                catalog.faces.insert(family, face);
        } else if (!face.isEmpty()) {
            catalog.available.append(family);
            catalog.faces.insert(family, face);
        }
    }
    return catalog;
}

FontCatalog FontCatalog::installed()
{
    QStringList names;
    const QStringList families = QFontDatabase::families();
    names.reserve(families.size());
    for (const QString &family : families)
        names.append(installedFamilyName(family));
    return fromInstalledFamilies(names);
}

QString FontCatalog::installedFamilyName(const QString &databaseName)
{
    static const QRegularExpression foundrySuffix(uR"( \[[^\[\]]*\]$)"_s);
    QString name = databaseName;
    name.remove(foundrySuffix);
    return name;
}

QSet<FontFamily> FontCatalog::availableSet() const
{
    return QSet<FontFamily>(available.cbegin(), available.cend());
}

QFont FontCatalog::font(FontFamily family, QFont::Weight weight, double pointSize) const
{
    QFont result;
    if (!offers(family)) {
        result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else {
        switch (family) {
        case FontFamily::SfPro:
            result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            break;
        case FontFamily::SfMono:
            result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            break;
        case FontFamily::NewYork:
            // Desktops configure no serif font of their own; fontconfig's "serif" alias is the
            // system's choice, and the hint covers a font database without that alias.
            result = QFont(u"serif"_s);
            result.setStyleHint(QFont::Serif);
            break;
        case FontFamily::SfRounded:
            if (const auto face = faces.constFind(family); face != faces.cend())
                result = QFont(*face);
            else
                result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            break;
        default:
            result = QFont(faces.value(family, rawValue(family)));
            break;
        }
    }
    result.setPointSizeF(pointSize);
    result.setWeight(weight);
    return result;
}

} // namespace brivel
