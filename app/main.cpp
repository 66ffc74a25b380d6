// marovel: opens the machine window and runs it until End or the close box.
#include "desktop/integration.h"
#include "machine/random_source.h"
#include "view/fonts.h"
#include "view/machine_window.h"

#include <QApplication>
#include <chrono>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    marovel::desktop::integrate();
    marovel::view::installFontSubstitutes();

    marovel::ClockSeededSource random([] {
        return static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    });
    marovel::view::MachineWindow window(random);
    QApplication::setWindowIcon(window.windowIcon());
    QObject::connect(&window, &marovel::view::MachineWindow::ended, &app,
                     [] { QCoreApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
