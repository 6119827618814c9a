#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the modal message box that the next action opens: `answer` runs on it as soon
// as it is the active modal widget. Without a box, nothing runs and Seen() stays false.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QMessageBox *)> answer)
        : answer_(std::move(answer)), timer_(std::make_unique<QTimer>())
    {
        timer_->setInterval(0);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            timer_->stop();
            seen_ = true;
            answer_(box);
        });
        timer_->start();
    }
    bool Seen() const { return seen_; }

private:
    std::function<void(QMessageBox *)> answer_;
    std::unique_ptr<QTimer> timer_;
    bool seen_ = false;
};
