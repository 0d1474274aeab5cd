/*
 * Derives a new settings record from an existing one and a set of optional changes, leaving the
 * original as it was.
 */
#include "state/app_settings.h"

AppSettings AppSettings::copyWith(const Changes &changes) const
{
    AppSettings copy = *this;
    // value_or tests presence, not content: a given false or empty string still replaces the old
    // value. With only dailyNewLimit = 10 given, a default record gets 10 and keeps its review
    // limit of 3.
    copy.themeMode = changes.themeMode.value_or(themeMode);
    copy.accent = changes.accent.value_or(accent);
    copy.chineseScript = changes.chineseScript.value_or(chineseScript);
    copy.dailyNewLimit = changes.dailyNewLimit.value_or(dailyNewLimit);
    copy.dailyReviewLimit = changes.dailyReviewLimit.value_or(dailyReviewLimit);
    copy.autoSpeakCard = changes.autoSpeakCard.value_or(autoSpeakCard);
    copy.notificationEnabled = changes.notificationEnabled.value_or(notificationEnabled);
    copy.reminderHour = changes.reminderHour.value_or(reminderHour);
    copy.reminderMinute = changes.reminderMinute.value_or(reminderMinute);
    copy.userName = changes.userName.value_or(userName);
    copy.aiEnabled = changes.aiEnabled.value_or(aiEnabled);
    copy.aiProvider = changes.aiProvider.value_or(aiProvider);
    copy.apiKey = changes.apiKey.value_or(apiKey);
    copy.baseUrl = changes.baseUrl.value_or(baseUrl);
    copy.model = changes.model.value_or(model);
    copy.learningPreference = changes.learningPreference.value_or(learningPreference);
    return copy;
}
