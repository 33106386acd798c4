// The toolkit tests run inside one application, on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "tests/support/test_shard.h"
#include "toolkit/application.h"

namespace {

// The offscreen platform reports each window feature it lacks; those notes say nothing about the tests.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    testing::InitGoogleTest(&argc, argv);
    if (!vuvo::test_support::SelectShard(&argc, argv)) return 2;
    vuvo::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
