<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AiService</name>
    <message>
        <location filename="../src/core/ai_service/ai_client.cpp" line="+347"/>
        <source>回答过长</source>
        <translation>回答過長</translation>
    </message>
</context>
<context>
    <name>SettingsManager</name>
    <message>
        <location filename="../src/state/settings_manager.cpp" line="+165"/>
        <source>系统钥匙串不可用，API Key 未能安全保存，关闭应用后将被遗忘。</source>
        <translation>系統鑰匙串不可用，API Key 未能安全保存，關閉應用後將被遺忘。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>系统钥匙串不可用，API Key 仍以明文保存在旧版本的设置文件中。</source>
        <translation>系統鑰匙串不可用，API Key 仍以明文保存在舊版本的設置文件中。</translation>
    </message>
</context>
<context>
    <name>SpeakerButton</name>
    <message>
        <location filename="../src/views/components/SpeakerButton.qml" line="+8"/>
        <source>朗读</source>
        <translation>朗讀</translation>
    </message>
</context>
</TS>
