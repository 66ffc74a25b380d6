// Helper of the end-to-end test: tells where the buttons and the games counter are, and draws
// the games counter showing a given number, offscreen, the way the window draws it.
//
//   view_probe places              -> "start X Y", "end X Y", "counter X Y W H" (pixels)
//   view_probe counter N FILE.png  -> the counter's region showing N
#include "view/fonts.h"
#include "view/machine_window.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

using namespace marovel;

namespace {

QRect counterRegion(const view::MachineWindow& w)
{
    return w.scene().date1(board::Games).box.toAlignedRect().adjusted(-6, -2, 6, 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    view::installFontSubstitutes();
    ScriptedSource draws;
    view::MachineWindow w(draws, {view::ClockMode::Virtual, {}});

    if (argc == 2 && std::strcmp(argv[1], "places") == 0) {
        const QPoint s = w.startButton()->geometry().center();
        const QPoint e = w.endButton()->geometry().center();
        const QRect c = counterRegion(w);
        std::printf("start %d %d\nend %d %d\ncounter %d %d %d %d\n", s.x(), s.y(), e.x(), e.y(),
                    c.x(), c.y(), c.width(), c.height());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "counter") == 0) {
        w.machine().form().date1[board::Games] = argv[2];
        w.reconcile();
        const QImage shot = w.grab().toImage().copy(counterRegion(w));
        return shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: view_probe places | view_probe counter N FILE.png\n");
    return 2;
}
