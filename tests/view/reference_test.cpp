// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start state, drawn with the embedded pictures and the installed fonts, against a reference
// image: an unintended change to what the window draws fails here. The texts are drawn by the
// system's faces, and another version of a face draws them some pixels aside: where the faces
// that draw the machine's texts are not those the reference was drawn with (start-state.faces),
// the comparison is skipped with the reason.
//
// After an intended change (new pictures, a new layout), look at the image written to the build
// folder, then make it the reference:
//   MAROVEL_UPDATE_REFERENCE=1 build/tests/view/view_test --gtest_filter='Reference.*'
#include "view/fonts.h"
#include "view_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTest>

namespace marovel::view::testing {
namespace {

const QString kReference = QStringLiteral(MAROVEL_REFERENCE_DIR "/start-state.png");
const QString kFingerprint = QStringLiteral(MAROVEL_REFERENCE_DIR "/start-state.pictures");
const QString kFaces = QStringLiteral(MAROVEL_REFERENCE_DIR "/start-state.faces");

// A pixel differs when one of its channels is more than this far off; the image differs when
// more than a few pixels do (a single changed digit on the board is several dozen).
constexpr int kChannelTolerance = 40;
constexpr int kPixelsAllowed = 12;

struct Difference {
    int pixels = 0;
    QImage map; // differing pixels in red
};

Difference compare(const QImage& actual, const QImage& reference) {
    Difference d;
    if (actual.size() != reference.size()) {
        d.pixels = actual.width() * actual.height();
        return d;
    }
    d.map = QImage(actual.size(), QImage::Format_RGB32);
    d.map.fill(Qt::white);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (distance(actual.pixelColor(x, y), reference.pixelColor(x, y)) > kChannelTolerance) {
                ++d.pixels;
                d.map.setPixelColor(x, y, Qt::red);
            }
    return d;
}

// What the embedded pictures were when the reference was made.
QByteArray picturesFingerprint() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList files = QDir(QStringLiteral(":/marovel")).entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(QStringLiteral(":/marovel/") + name);
        if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
    }
    return hash.result().toHex();
}

// The faces that draw the machine's texts here, one line each: the face fontconfig gives for each
// of the five, its style, and a digest of its header table, which holds the
// face's revision and the checksum of its file.
QByteArray facesFingerprint() {
    QByteArray lines;
    for (Face face : {Face::PGothic, Face::Brush, Face::HeavyGothic, Face::PopS, Face::Pop}) {
        const QRawFont raw = QRawFont::fromFont(fontOf(FontStyle{face, 12.0}));
        lines += raw.familyName().toUtf8() + " / " + raw.styleName().toUtf8() + " / " +
                 QCryptographicHash::hash(raw.fontTable("head"), QCryptographicHash::Sha256)
                     .toHex()
                     .left(16) +
                 "\n";
    }
    return lines;
}

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Reference : public WindowTest {
  protected:
    PictureSet pictures() override { return {}; }
    QImage startState() {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return grab();
    }
};

TEST_F(Reference, theStartStateLooksAsInTheReferenceImage) {
    const QImage actual = startState();
    if (qEnvironmentVariableIsSet("MAROVEL_UPDATE_REFERENCE")) {
        ASSERT_TRUE(actual.save(kReference));
        QFile f(kFingerprint);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(picturesFingerprint() + "\n");
        QFile faces(kFaces);
        ASSERT_TRUE(faces.open(QIODevice::WriteOnly));
        faces.write(facesFingerprint());
        GTEST_SKIP() << "wrote " << kReference.toStdString();
    }
    if (const QByteArray faces = facesFingerprint(); faces != contentsOf(kFaces))
        GTEST_SKIP() << "the machine's texts are drawn by other faces than in the reference ("
                     << kFaces.toStdString() << "):\n"
                     << faces.toStdString();
    const QImage reference = QImage(kReference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull()) << kReference.toStdString();
    const Difference d = compare(actual, reference);
    if (d.pixels <= kPixelsAllowed) return;

    QDir().mkpath(QStringLiteral(MAROVEL_TEST_OUTPUT_DIR));
    const QString out = QStringLiteral(MAROVEL_TEST_OUTPUT_DIR "/start-state");
    actual.save(out + ".actual.png");
    if (!d.map.isNull()) d.map.save(out + ".diff.png");
    QFile f(kFingerprint);
    const bool picturesChanged =
        !f.open(QIODevice::ReadOnly) || f.readAll().trimmed() != picturesFingerprint();
    ADD_FAILURE() << d.pixels << " pixels differ from " << kReference.toStdString()
                  << "; the window drew " << out.toStdString() << ".actual.png"
                  << (picturesChanged ? ". The embedded pictures have changed since the "
                                        "reference was made: if that is all, renew it "
                                        "(see reference_test.cpp)."
                                      : "");
}

// The tolerance is tight enough to see one digit change on the board.
// Against the start state drawn here, so that it holds with any faces.
TEST_F(Reference, oneChangedDigitOnTheBoardIsADifference) {
    const QImage before = startState();
    m().form().date1[board::Games] = "1";
    w->reconcile();
    EXPECT_GT(compare(startState(), before).pixels, kPixelsAllowed);
}

} // namespace
} // namespace marovel::view::testing
