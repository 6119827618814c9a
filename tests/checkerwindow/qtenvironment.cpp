#include <gtest/gtest.h>

#include <QApplication>

#include "platform/windowfont.h"

namespace {

// One application object for every test of the binary, made before the first one runs.
class QtEnvironment final : public testing::Environment
{
public:
    void SetUp() override
    {
        app_ = new QApplication(argc_, argv_);
        RegisterFontSubstitutes();
    }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    char name_[20] = "checkerwindow_test";
    char *argv_[2] = {name_, nullptr};
    QApplication *app_ = nullptr;
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
