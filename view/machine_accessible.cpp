// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_accessible.h"

#include "layout.h"
#include "machine_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <cstdlib>
#include <vector>

namespace marovel::view {
namespace {

// The context is given by hand because these are not QObject methods. It must match the one in the
// QT_TRANSLATE_NOOP entries in Part::text, or their translations are not found.
QString tr(const char* text) {
    return QCoreApplication::translate("marovel::view::MachineAccessible", text);
}

QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The caption that stands on a counter's row, to its left: the nearest one.
int captionOf(int counter) {
    // Candidates are auto-sized labels whose top is within 60 twips of the counter's and which
    // start strictly left of it, so a counter is never its own caption. The largest left wins: for
    // a counter at 1500, a caption at 900 beats one at 100. With no candidate the result is -1,
    // which callers must check before indexing.
    const LabelLayout& c = kDate1[static_cast<std::size_t>(counter)];
    int best = -1;
    for (int i = 0; i < board::kLabelCount; ++i) {
        const LabelLayout& l = kDate1[static_cast<std::size_t>(i)];
        if (!l.autoSize || std::abs(l.top - c.top) > 60 || l.left >= c.left) continue;
        if (best < 0 || l.left > kDate1[static_cast<std::size_t>(best)].left) best = i;
    }
    return best;
}

// A painted part of the machine window: a reel (0 to 2) or a board counter (its Date1 index).
class Part final : public QAccessibleInterface {
  public:
    enum class Kind { Reel, Counter };
    Part(MachineWindow* window, Kind kind, int index)
        : window_(window), kind_(kind), index_(index) {}

    // The pointer clears itself when the window is destroyed, so a part that is still registered
    // then reports itself invalid, and the queries that read the window return empty results.
    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        // Asking QAccessible, rather than holding a pointer, gives whichever interface the window
        // has at that moment.
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override {
        return kind_ == Kind::Reel ? QAccessible::Graphic : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    QRect rect() const override {
        if (!window_) return {};
        // The drawn copy is read, not the machine's own form, so a reader is told what is on the
        // screen.
        const Form& f = window_->shown();
        QRectF r;
        if (kind_ == Kind::Reel) {
            // A reel's place comes from the form, a counter's from the fixed layout table.
            const Image& w = f.waku[static_cast<std::size_t>(index_)];
            r = twipsRect(w.left, w.top, w.width, w.height);
        } else {
            const LabelLayout& l = kDate1[static_cast<std::size_t>(index_)];
            r = twipsRect(l.left, l.top, l.width, l.height);
        }
        // The layout rectangle is unscaled, while the window may be drawn smaller. At scale 0.5 a
        // part at (100, 40) sized 60 by 20 becomes (50, 20) sized 30 by 10, and is then moved to
        // screen coordinates, which accessibility expects.
        const qreal s = window_->drawScale();
        const QRect local = QRectF(r.topLeft() * s, r.size() * s).toRect();
        return QRect(window_->mapToGlobal(local.topLeft()), local.size());
    }
    QString text(QAccessible::Text t) const override {
        if (!window_) return {};
        const Form& f = window_->shown();
        if (kind_ == Kind::Reel) {
            // The table holds the source texts; they are translated at each query, so a translator
            // installed later still takes effect. Its order must follow the reel index.
            static const char* const names[] = {
                QT_TRANSLATE_NOOP("marovel::view::MachineAccessible", "Left reel"),
                QT_TRANSLATE_NOOP("marovel::view::MachineAccessible", "Centre reel"),
                QT_TRANSLATE_NOOP("marovel::view::MachineAccessible", "Right reel")};
            const QString symbol =
                tr("symbol %1").arg(imageOf(f.waku[static_cast<std::size_t>(index_)].picture));
            if (t == QAccessible::Name) return tr(names[index_]);
            if (t == QAccessible::Value || t == QAccessible::Description) return symbol;
            return {};
        }
        const int caption = captionOf(index_);
        // The name is the caption's present text in the form. A counter without a caption has an
        // empty name but still gives its value.
        if (t == QAccessible::Name)
            return caption < 0 ? QString() : utf8(f.date1[static_cast<std::size_t>(caption)]);
        if (t == QAccessible::Value || t == QAccessible::Description)
            return utf8(f.date1[static_cast<std::size_t>(index_)]);
        return {};
    }

  private:
    QPointer<MachineWindow> window_;
    Kind kind_;
    int index_;
};

// The machine window: its widgets (Start, End, Text1...) first, then the reels and counters.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(MachineWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {
        // Registering hands each part to QAccessible, so only the ids are kept here. The order of
        // registration is the order of the children: reels 0 to 2, then the counters as kCounters
        // lists them.
        for (int k = 0; k < 3; ++k)
            parts_.push_back(
                QAccessible::registerAccessibleInterface(new Part(window, Part::Kind::Reel, k)));
        for (int c : board::kCounters)
            parts_.push_back(
                QAccessible::registerAccessibleInterface(new Part(window, Part::Kind::Counter, c)));
    }
    ~WindowAccessible() override {
        // No QObject stands behind a part whose end would remove it, so the parts must be deleted
        // here.
        for (QAccessible::Id id : parts_)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(parts_.size());
    }
    QAccessibleInterface* child(int index) const override {
        // Painted parts are numbered after the real widgets, whose count is asked for each time.
        // With 5 widgets, child 5 is the left reel and child 8 the first counter; an index past
        // the last part gives null.
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const auto p = static_cast<std::size_t>(index - widgets);
        return p < parts_.size() ? QAccessible::accessibleInterface(parts_[p]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // This is the inverse of child() and must use the same offset. Parts are matched by
        // interface, since they have no widget for the base class to find.
        for (std::size_t p = 0; p < parts_.size(); ++p)
            if (QAccessible::accessibleInterface(parts_[p]) == child)
                return QAccessibleWidget::childCount() + static_cast<int>(p);
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    std::vector<QAccessible::Id> parts_;
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
    // Qt passes a class name as the key, so this text must equal the window's full class name.
    // Null for other objects leaves them to Qt's other factories.
    if (key == QLatin1String("marovel::view::MachineWindow"))
        if (auto* w = qobject_cast<MachineWindow*>(object)) return new WindowAccessible(w);
    return nullptr;
}

} // namespace

void installMachineAccessibility(MachineWindow& window) {
    // The static initialiser runs once, so further windows do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    // A window asked after before the factory came has the plain widget's interface: it goes,
    // and the next question gets the machine's.
    QAccessibleInterface* now = QAccessible::queryAccessibleInterface(&window);
    // A window that already has its WindowAccessible keeps it, and with it the registered parts,
    // so calling this again is harmless.
    if (now && !dynamic_cast<WindowAccessible*>(now))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(now));
}

} // namespace marovel::view
