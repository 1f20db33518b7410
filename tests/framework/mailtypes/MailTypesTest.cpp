// Both mail libraries in one process, and their headers in one file: a
// type of the same name defined twice, whose inline code either library
// may end up running for the other, shows here as a crash, a wrong result
// or, in this file, a redefinition.
#include <gtest/gtest.h>

#include <string>

#include "MailSides.h"
#include "framework/mailer/EMailSender.h"
#include "framework/palvik/EMailMessage.h"

TEST(MailTypes, ReceivedAndOutgoingAttachmentsWorkSideBySide) {
  for (int count : {0, 1, 3}) {
    std::string expected;
    for (int i = 0; i < count; ++i) expected += "p" + std::to_string(i) + ".bin:" + std::to_string(10 + i) + ";";
    EXPECT_EQ(mailsides::ReadReceived(count), expected + "extra:3;") << count;
    const std::string composed = mailsides::ComposeOutgoing(count);
    for (int i = 0; i < count; ++i)
      EXPECT_NE(composed.find("f" + std::to_string(i) + ".pdf"), std::string::npos) << count << " " << i;
    EXPECT_NE(composed.find("extra.txt"), std::string::npos) << count;
  }
}
