// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace brivel {

class CameraPreview;
class SelfieCaptureFlow;

/// The capture window's content: one page per step of `flow` (consent, opening the camera,
/// camera off, live camera with a face guide, review, failure), each but the progress page ending
/// in a row of two buttons. Escape answers the consent and live pages' cancel button, Return the
/// default one. Every step change rebuilds the page and then calls `onLayoutChange`, so the
/// window can refit. When first shown at the camera step it starts the camera. `flow` must
/// outlive the view. Main thread.
class SelfieCaptureView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 24;
    static constexpr int spacing = 14;
    static constexpr int pictureHeight = 320;

    SelfieCaptureView(SelfieCaptureFlow &flow, std::function<void()> onLayoutChange,
                      QWidget *parent = nullptr);
    ~SelfieCaptureView() override;

    /// The page's button with this title; null when the page has none.
    QPushButton *button(const QString &title) const;
    /// The text of every label on the page, in order.
    QStringList texts() const;
    /// The live preview or the review picture; null on other pages.
    CameraPreview *picture() const { return m_picture; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    enum class TextStyle {
        Title,
        Headline,
        Secondary,
        Callout,
        Plain
    };
    void addText(const QString &text, TextStyle style);
    /// A row of `first` and, unless it is empty, `second` at the trailing end.
    void addButtons(const QString &first, std::function<void()> firstAction,
                    const QString &second = {}, std::function<void()> secondAction = {},
                    bool secondProminent = false);

    SelfieCaptureFlow &m_flow;
    std::function<void()> m_onLayoutChange;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    CameraPreview *m_picture = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_default = nullptr;
    bool m_shownOnce = false;
};

} // namespace brivel
