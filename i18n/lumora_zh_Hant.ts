<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AccountViewModel</name>
    <message>
        <location filename="../src/views/account_view.cpp" line="+37"/>
        <source>登录已过期，请重新登录</source>
        <translation>登入已過期，請重新登入</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>自动同步失败: </source>
        <translation>自動同步失敗: </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>同步失败: </source>
        <translation>同步失敗: </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>正在同步...</source>
        <translation>正在同步...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>同步成功！上传了 %1 个单词进度，下载了 %2 个进度。</source>
        <translation>同步成功！上傳了 %1 個單詞進度，下載了 %2 個進度。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>错题：上传 %1，下载 %2；学习记录：上传 %3，下载 %4</source>
        <translation>錯題：上傳 %1，下載 %2；學習記錄：上傳 %3，下載 %4</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>本机学习记录读写失败（%1）</source>
        <translation>本機學習記錄讀寫失敗（%1）</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+5"/>
        <location line="+12"/>
        <location line="+2"/>
        <source>头像上传失败: </source>
        <translation>頭像上傳失敗: </translation>
    </message>
    <message>
        <location line="-19"/>
        <source>头像图片需小于 5 MB</source>
        <translation>頭像圖片需小於 5 MB</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+5"/>
        <source>无法读取这个文件</source>
        <translation>無法讀取這個檔案</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>正在上传新头像...</source>
        <translation>正在上傳新頭像...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>头像修改成功！</source>
        <translation>頭像修改成功！</translation>
    </message>
</context>
<context>
    <name>AiExplanationSheet</name>
    <message>
        <location filename="../src/views/AiExplanationSheet.qml" line="+76"/>
        <location line="+143"/>
        <location line="+12"/>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location line="-135"/>
        <source>AI 正在思考中...</source>
        <translation>AI 正在思考中...</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>解释获取失败，请检查设置或网络</source>
        <translation>解釋獲取失敗，請檢查設置或網絡</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>重试</source>
        <translation>重試</translation>
    </message>
    <message>
        <location line="+65"/>
        <location line="+22"/>
        <source>语音朗读</source>
        <translation>語音朗讀</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>在浏览器中打开这个地址？</source>
        <translation>在瀏覽器中打開這個地址？</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>打开</source>
        <translation>打開</translation>
    </message>
</context>
<context>
    <name>AiExplanationViewModel</name>
    <message>
        <location filename="../src/views/ai_explanation_sheet.cpp" line="+50"/>
        <source>AI 老师造句</source>
        <translation>AI 老師造句</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AI 老师讲解</source>
        <translation>AI 老師講解</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+36"/>
        <source>解释获取失败，请检查设置或网络</source>
        <translation>解釋獲取失敗，請檢查設置或網絡</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>API Key 无效或没有权限，请在设置中检查密钥</source>
        <translation>API Key 無效或沒有權限，請在設置中檢查密鑰</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>AI 服务器出错 (状态码 %1)，请稍后再试</source>
        <translation>AI 服務器出錯 (狀態碼 %1)，請稍後再試</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AI 服务器拒绝了请求 (状态码 %1)，请检查接口地址和模型名称</source>
        <translation>AI 服務器拒絕了請求 (狀態碼 %1)，請檢查接口地址和模型名稱</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>无法连接到 AI 服务器，请检查网络和接口地址</source>
        <translation>無法連接到 AI 服務器，請檢查網絡和接口地址</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>AI 老师 %1 秒内没有回答，请稍后再试</source>
        <translation>AI 老師 %1 秒內沒有回答，請稍後再試</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>接口地址无效，请在设置中填写以 http:// 或 https:// 开头的地址</source>
        <translation>接口地址無效，請在設置中填寫以 http:// 或 https:// 開頭的地址</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>AI 的回答无法读取，请稍后再试</source>
        <translation>AI 的回答無法讀取，請稍後再試</translation>
    </message>
</context>
<context>
    <name>AiParentReportView</name>
    <message>
        <location filename="../src/views/AiParentReportView.qml" line="+62"/>
        <location line="+289"/>
        <source>保存为 PDF</source>
        <translation>儲存為 PDF</translation>
    </message>
    <message>
        <location line="-288"/>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF 檔案 (*.pdf)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>保存</source>
        <translation>儲存</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+279"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="-260"/>
        <source>AI 家长报告</source>
        <translation>AI 家長報告</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>本周学习概览</source>
        <translation>本周學習概覽</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>薄弱分类：%1</source>
        <translation>薄弱分類：%1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>易错单词：%1</source>
        <translation>易錯單詞：%1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>AI 专家分析与下周建议</source>
        <translation>AI 專家分析與下周建議</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>AI 正在分析本周学习轨迹...</source>
        <translation>AI 正在分析本周學習軌跡...</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>报告生成失败，请检查 AI 设置</source>
        <translation>報告生成失敗，請檢查 AI 設置</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>重试</source>
        <translation>重試</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>语音朗读</source>
        <translation>語音朗讀</translation>
    </message>
</context>
<context>
    <name>AiPracticeView</name>
    <message>
        <location filename="../src/views/AiPracticeView.qml" line="+61"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>AI 小测</source>
        <translation>AI 小測</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>AI 魔法小测</source>
        <translation>AI 魔法小測</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>需要开启 AI 助手才能进行小测</source>
        <translation>需要開啟 AI 助手才能進行小測</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>请前往【设置】面板，开启 AI 助记并填入您的 API Key。</source>
        <translation>請前往【設置】面板，開啟 AI 助記並填入您的 API Key。</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>前往设置</source>
        <translation>前往設置</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>AI 老师正在给你出题，请稍候...</source>
        <translation>AI 老師正在給你出題，請稍候...</translation>
    </message>
    <message>
        <location line="+108"/>
        <location line="+1"/>
        <source>提交答案</source>
        <translation>提交答案</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>回答正确！</source>
        <translation>回答正確！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>加油，再接再厉！</source>
        <translation>加油，再接再厲！</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>下一题</source>
        <translation>下一題</translation>
    </message>
</context>
<context>
    <name>AiPracticeViewModel</name>
    <message>
        <location filename="../src/views/ai_practice_view.cpp" line="+102"/>
        <source>拼写填空</source>
        <translation>拼寫填空</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>多项选择</source>
        <translation>多項選擇</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>语境翻译</source>
        <translation>語境翻譯</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>趣味测试</source>
        <translation>趣味測試</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>题目加载中...</source>
        <translation>題目加載中...</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>请输入英文单词...</source>
        <translation>請輸入英文單詞...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>请输入您的翻译...</source>
        <translation>請輸入您的翻譯...</translation>
    </message>
    <message>
        <location line="+97"/>
        <source>出题失败，请检查网络或配置: </source>
        <translation>出題失敗，請檢查網絡或配置: </translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+13"/>
        <source>评估答案失败: </source>
        <translation>評估答案失敗: </translation>
    </message>
    <message>
        <location line="-13"/>
        <source>还没有题目</source>
        <translation>還沒有題目</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>错题没能记下来：学习记录无法写入</source>
        <translation>錯題沒能記下來：學習記錄無法寫入</translation>
    </message>
</context>
<context>
    <name>AiService</name>
    <message>
        <location filename="../src/core/ai_service/ai_client.cpp" line="+356"/>
        <source>回答过长</source>
        <translation>回答過長</translation>
    </message>
</context>
<context>
    <name>AiSparringView</name>
    <message>
        <location filename="../src/views/AiSparringView.qml" line="+46"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>AI 口语陪练</source>
        <translation>AI 口語陪練</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+8"/>
        <source>自动播音</source>
        <translation>自動播音</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>你还没有开始背词呢，先去背词本学几个词再来和 AI 对话吧！</source>
        <translation>你還沒有開始背詞呢，先去背詞本學幾個詞再來和 AI 對話吧！</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>AI 老师正在输入中...</source>
        <translation>AI 老師正在輸入中...</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>停止听写</source>
        <translation>停止聽寫</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>说英文</source>
        <translation>說英文</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>正在倾听您的英文...</source>
        <translation>正在傾聽您的英文...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>输入或按左麦克风说英文...</source>
        <translation>輸入或按左麥克風說英文...</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>发送</source>
        <translation>發送</translation>
    </message>
</context>
<context>
    <name>AiSparringViewModel</name>
    <message>
        <location filename="../src/views/ai_sparring_view.cpp" line="+121"/>
        <source>Hi </source>
        <translation>嗨 </translation>
    </message>
    <message>
        <location line="+82"/>
        <source>麦克风或语音识别不可用，请检查权限设置</source>
        <translation>麥克風或語音識別不可用，請檢查權限設置</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>请先在设置页中开启 AI 助手并配置 API Key</source>
        <translation>請先在設置頁中開啟 AI 助手並配置 API Key</translation>
    </message>
</context>
<context>
    <name>ContextChainBottomSheet</name>
    <message>
        <location filename="../src/views/ContextChainBottomSheet.qml" line="+101"/>
        <source>语境学习链 (单词 → 短语 → 句子)</source>
        <translation>語境學習鏈 (單詞 → 短語 → 句子)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>关联短语 (Phrase)</source>
        <translation>關聯短語 (Phrase)</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>关联句子 (Sentence)</source>
        <translation>關聯句子 (Sentence)</translation>
    </message>
    <message>
        <location line="+45"/>
        <location line="+24"/>
        <source>上一步</source>
        <translation>上一步</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+19"/>
        <source>完成学习</source>
        <translation>完成學習</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+19"/>
        <source>下一步</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>DataSafetySection</name>
    <message>
        <location filename="../src/views/DataSafetySection.qml" line="+18"/>
        <location line="+96"/>
        <location line="+51"/>
        <source>备份学习记录</source>
        <translation>備份學習記錄</translation>
    </message>
    <message>
        <location line="-146"/>
        <location line="+112"/>
        <location line="+48"/>
        <source>恢复学习记录</source>
        <translation>還原學習記錄</translation>
    </message>
    <message>
        <location line="-73"/>
        <source>学习记录</source>
        <translation>學習記錄</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>把学习进度、错题和学习记录保存到您选择的文件</source>
        <translation>把學習進度、錯題和學習記錄儲存到您選擇的檔案</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>从备份文件恢复，当前记录会先自动备份</source>
        <translation>從備份檔案還原，目前的記錄會先自動備份</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+51"/>
        <location line="+26"/>
        <source>重置学习进度</source>
        <translation>重置學習進度</translation>
    </message>
    <message>
        <location line="-76"/>
        <source>清空进度、错题和学习记录，从头开始</source>
        <translation>清空進度、錯題和學習記錄，從頭開始</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>保存</source>
        <translation>儲存</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+13"/>
        <source>学习记录备份 (*.db)</source>
        <translation>學習記錄備份 (*.db)</translation>
    </message>
    <message>
        <location line="-13"/>
        <location line="+13"/>
        <source>所有文件 (*)</source>
        <translation>所有檔案 (*)</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>恢复</source>
        <translation>還原</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>所有词书的学习进度、错题本、学习记录和奖励都会被清空，词书内容不受影响。重置前会自动保存一份备份。确定要重置吗？</source>
        <translation>所有詞書的學習進度、錯題本、學習記錄和獎勵都會被清空，詞書內容不受影響。重置前會自動保存一份備份。確定要重置嗎？</translation>
    </message>
    <message>
        <location line="-35"/>
        <location line="+14"/>
        <location line="+31"/>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>重置</source>
        <translation>重置</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>确定</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>DataSafetyViewModel</name>
    <message>
        <location filename="../src/views/data_safety_view.cpp" line="+33"/>
        <source>澜朵英语学习记录-%1.db</source>
        <translation>瀾朵英語學習記錄-%1.db</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>这个文件不是澜朵英语的备份文件，未做任何改动</source>
        <translation>這個檔案不是瀾朵英語的備份檔案，未做任何改動</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>备份文件已损坏，无法恢复，未做任何改动</source>
        <translation>備份檔案已損壞，無法還原，未做任何改動</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这个文件不是澜朵英语的学习记录，未做任何改动</source>
        <translation>這個檔案不是瀾朵英語的學習記錄，未做任何改動</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>备份来自更新版本的澜朵英语，请先更新应用，未做任何改动</source>
        <translation>備份來自更新版本的瀾朵英語，請先更新應用程式，未做任何改動</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>这是正在使用的学习记录本身，请选择一个备份文件</source>
        <translation>這是正在使用的學習記錄本身，請選擇一個備份檔案</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+46"/>
        <source>恢复失败，未做任何改动</source>
        <translation>還原失敗，未做任何改動</translation>
    </message>
    <message>
        <location line="-36"/>
        <source>学习记录已备份到 %1</source>
        <translation>學習記錄已備份到 %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>不能覆盖正在使用的学习记录，请换一个文件名</source>
        <translation>不能覆蓋正在使用的學習記錄，請換一個檔名</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+5"/>
        <source>备份失败，请换一个位置再试</source>
        <translation>備份失敗，請換一個位置再試</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>已恢复：%1 条学习进度、%2 条错题、%3 次学习记录。原来的记录已自动备份。</source>
        <translation>已還原：%1 筆學習進度、%2 筆錯題、%3 次學習記錄。原來的記錄已自動備份。</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>学习进度已重置，原来的记录已自动备份</source>
        <translation>學習進度已重置，原來的記錄已自動備份</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>重置失败，学习进度没有改动</source>
        <translation>重置失敗，學習進度沒有改動</translation>
    </message>
</context>
<context>
    <name>DatabaseError</name>
    <message>
        <location filename="../src/core/database/database_error.cpp" line="+14"/>
        <source>学习记录文件来自更新版本的澜朵英语，本版本无法打开。文件未作任何改动。</source>
        <translation>學習記錄文件來自更新版本的瀾朵英語，本版本無法打開。文件未作任何改動。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>学习记录文件是只读的，学习进度无法保存。文件未作任何改动。</source>
        <translation>學習記錄文件是只讀的，學習進度無法保存。文件未作任何改動。</translation>
    </message>
</context>
<context>
    <name>LearningTipsView</name>
    <message>
        <location filename="../src/views/LearningTipsView.qml" line="+54"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>学习魔法卡片</source>
        <translation>學習魔法卡片</translation>
    </message>
    <message>
        <location line="+148"/>
        <source>魔法行动: %1</source>
        <translation>魔法行動: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>立即去试试！</source>
        <translation>立即去試試！</translation>
    </message>
</context>
<context>
    <name>LearningTipsViewModel</name>
    <message>
        <location filename="../src/views/learning_tips_view.cpp" line="+42"/>
        <source>Hey %1，掌握这些神奇的“学习魔法”，能让你的英语学得轻松又好玩哦！✨</source>
        <translation>Hey %1，掌握這些神奇的“學習魔法”，能讓你的英語學得輕鬆又好玩哦！✨</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>🧩 单词就像乐高积木</source>
        <translation>🧩 單詞就像樂高積木</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>不要只记“单词 = 中文”</source>
        <translation>不要只記“單詞 = 中文”</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>把单词当成乐高积木，看看它能和哪些别的积木拼在一起。比如 learn (学习) 可以拼成 learn English。记住它的“拼法”比死记硬背更重要！</source>
        <translation>把單詞當成樂高積木，看看它能和哪些別的積木拼在一起。比如 learn (學習) 可以拼成 learn English。記住它的“拼法”比死記硬背更重要！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>尝试把今天的单词连成词组</source>
        <translation>嘗試把今天的單詞連成詞組</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>🎣 在句子中“抓”单词</source>
        <translation>🎣 在句子中“抓”單詞</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>把单词放进语境中</source>
        <translation>把單詞放進語境中</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>孤零零的单词很容易忘记，给它找个“家”吧！在例句里去理解单词的意思，脑海里想象出那个画面，单词就永远不会跑掉啦。</source>
        <translation>孤零零的單詞很容易忘記，給它找個“家”吧！在例句裡去理解單詞的意思，腦海裡想象出那個畫面，單詞就永遠不會跑掉啦。</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>去卡片背后的【例句】里看看</source>
        <translation>去卡片背後的【例句】裡看看</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>💎 错题是神奇的小宝藏</source>
        <translation>💎 錯題是神奇的小寶藏</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>越复习，小脑瓜越聪明</source>
        <translation>越複習，小腦瓜越聰明</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>记错的单词是你的学习雷达！每天花 2 分钟复盘错题本。艾宾浩斯复习闹钟（5分钟、30分钟、1天、4天）会帮你把错题全部消灭！</source>
        <translation>記錯的單詞是你的學習雷達！每天花 2 分鐘覆盤錯題本。艾賓浩斯複習鬧鐘（5分鐘、30分鐘、1天、4天）會幫你把錯題全部消滅！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>现在就去错题本消灭一个错题</source>
        <translation>現在就去錯題本消滅一個錯題</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>视觉、听觉、拼写还是说？</source>
        <translation>視覺、聽覺、拼寫還是說？</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>🦸‍♂️ 启动你的“学习超能力”</source>
        <translation>🦸‍♂️ 啟動你的“學習超能力”</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>每个人都有不同的超能力。如果你喜欢看图，开启视觉偏好；喜欢跟着读，开启听觉偏好；喜欢打字，开启拼写偏好。去设置里换换看吧！</source>
        <translation>每個人都有不同的超能力。如果你喜歡看圖，開啟視覺偏好；喜歡跟著讀，開啟聽覺偏好；喜歡打字，開啟拼寫偏好。去設置裡換換看吧！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>前往【设置】更改你的学习偏好</source>
        <translation>前往【設置】更改你的學習偏好</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>🤖 把 AI 变成你的出题官</source>
        <translation>🤖 把 AI 變成你的出題官</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>它不只是翻译机</source>
        <translation>它不只是翻譯機</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AI 老师不仅能解释单词，还是最棒的考官！点击【AI小测】，让它给你出单词拼写、连词成句或者短语翻译题，超好玩！</source>
        <translation>AI 老師不僅能解釋單詞，還是最棒的考官！點擊【AI小測】，讓它給你出單詞拼寫、連詞成句或者短語翻譯題，超好玩！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开启 AI 小测挑战一次</source>
        <translation>開啟 AI 小測挑戰一次</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>🗣️ 勇敢说出来，当个“小老师”</source>
        <translation>🗣️ 勇敢說出來，當個“小老師”</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>说一遍，胜过看十遍</source>
        <translation>說一遍，勝過看十遍</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>把学到的单词或短语，大声读给爸爸妈妈听，或者假装自己是小老师讲给洋娃娃听。你会发现，说出来的单词记得最牢固！</source>
        <translation>把學到的單詞或短語，大聲讀給爸爸媽媽聽，或者假裝自己是小老師講給洋娃娃聽。你會發現，說出來的單詞記得最牢固！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>大声读出下一个卡片的英文例句</source>
        <translation>大聲讀出下一個卡片的英文例句</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <location filename="../src/views/LoginView.qml" line="+41"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>创建新账号</source>
        <translation>建立新帳號</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>登录云端账号</source>
        <translation>登入雲端帳號</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>加入 lumora</source>
        <translation>加入 lumora</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>同步您的学习进度</source>
        <translation>同步您的學習進度</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>一键同步多端记录，学习状态不丢失</source>
        <translation>一鍵同步多端記錄，學習狀態不丟失</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>登录后可从您的 VPS 服务器拉取/备份进度</source>
        <translation>登入後可從您的 VPS 伺服器拉取/備份進度</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>密码重置邮件已发送！请检查您的邮箱收件箱或垃圾邮件箱。</source>
        <translation>密碼重置郵件已發送！請檢查您的信箱收件箱或垃圾郵件箱。</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+7"/>
        <source>服务器地址</source>
        <translation>伺服器地址</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>例如 https://sync.example.com</source>
        <translation>例如 https://sync.example.com</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>这个版本没有预设同步服务器，请填写您家或学校自己的服务器地址</source>
        <translation>這個版本沒有預設同步伺服器，請填寫您家或學校自己的伺服器地址</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+6"/>
        <source>昵称/称谓</source>
        <translation>暱稱/稱謂</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>请输入孩子或者您的称谓</source>
        <translation>請輸入孩子或者您的稱謂</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+6"/>
        <source>电子邮箱</source>
        <translation>電子信箱</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+7"/>
        <source>账户密码</source>
        <translation>帳戶密碼</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>请输入密码</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+4"/>
        <source>注册并立即同步</source>
        <translation>註冊並立即同步</translation>
    </message>
    <message>
        <location line="-4"/>
        <location line="+4"/>
        <source>登录并开始同步</source>
        <translation>登入並開始同步</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>已有账号？去登录</source>
        <translation>已有帳號？去登入</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>没有账号？去注册</source>
        <translation>沒有帳號？去註冊</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>忘记密码？</source>
        <translation>忘記密碼？</translation>
    </message>
</context>
<context>
    <name>LoginViewModel</name>
    <message>
        <location filename="../src/views/login_view.cpp" line="+45"/>
        <source>请填写服务器地址</source>
        <translation>請填寫伺服器地址</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>请输入以 http:// 或 https:// 开头的服务器地址</source>
        <translation>請輸入以 http:// 或 https:// 開頭的伺服器地址</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>请输入称谓</source>
        <translation>請輸入稱謂</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>称谓太长了</source>
        <translation>稱謂太長了</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>请输入邮箱地址</source>
        <translation>請輸入信箱地址</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>请输入有效的邮箱地址</source>
        <translation>請輸入有效的信箱地址</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>请输入密码</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>密码长度不能少于 8 位</source>
        <translation>密碼長度不能少於 8 位</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>密码太长了</source>
        <translation>密碼太長了</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>注册并登录成功！</source>
        <translation>註冊並登入成功！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>登录成功！</source>
        <translation>登入成功！</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>请先在邮箱输入框中填写您的邮箱，然后再点击重置密码。</source>
        <translation>請先在信箱輸入框中填寫您的信箱，然後再點擊重置密碼。</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../src/views/Main.qml" line="+12"/>
        <source>澜朵英语</source>
        <translation>瀾朵英語</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <location filename="../src/views/MainLayout.qml" line="+11"/>
        <source>首页</source>
        <translation>首頁</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>练习</source>
        <translation>練習</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>报告</source>
        <translation>報告</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>设置</source>
        <translation>設置</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <location filename="../src/core/notification_service/notification_service.cpp" line="+12"/>
        <source>🌱 英语成长树在等你哦！</source>
        <translation>🌱 英語成長樹在等你哦！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>{name}，今天学 5 个词就够了，来给成长树浇浇水吧！</source>
        <translation>{name}，今天學 5 個詞就夠了，來給成長樹澆澆水吧！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>🔥 保持你的学习火焰！</source>
        <translation>🔥 保持你的學習火焰！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>今天 5 分钟，英语前进一步。快来开启今日任务吧！</source>
        <translation>今天 5 分鐘，英語前進一步。快來開啟今日任務吧！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>⭐ 今日小任务上线啦！</source>
        <translation>⭐ 今日小任務上線啦！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>每天积累一点点，英语慢慢变强。快来看看今天的新词！</source>
        <translation>每天積累一點點，英語慢慢變強。快來看看今天的新詞！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>✍️ 3个旧词温故知新</source>
        <translation>✍️ 3個舊詞溫故知新</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>复习几个旧词，保持手感，消灭错词冲冲冲！</source>
        <translation>複習幾個舊詞，保持手感，消滅錯詞衝衝衝！</translation>
    </message>
</context>
<context>
    <name>PackHomeView</name>
    <message>
        <location filename="../src/views/PackHomeView.qml" line="+132"/>
        <source>切换书籍</source>
        <translation>切換書籍</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>请先选择学习包</source>
        <translation>請先選擇學習包</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>我的英语成长树</source>
        <translation>我的英語成長樹</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>今日任务</source>
        <translation>今日任務</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>🎉 已达标</source>
        <translation>🎉 已達標</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>今日新词</source>
        <translation>今日新詞</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>今日复习</source>
        <translation>今日複習</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>开始今天的 5 分钟</source>
        <translation>開始今天的 5 分鐘</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>今天的任务都完成啦！可以去复习错题或者选择其它书籍。</source>
        <translation>今天的任務都完成啦！可以去複習錯題或者選擇其它書籍。</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>错题本</source>
        <translation>錯題本</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>单元列表</source>
        <translation>單元列表</translation>
    </message>
</context>
<context>
    <name>PackHomeViewModel</name>
    <message>
        <location filename="../src/views/pack_home_view.cpp" line="+17"/>
        <source>播下一颗英语种子，每天浇灌 5 分钟吧！</source>
        <translation>播下一顆英語種子，每天澆灌 5 分鐘吧！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>小种子发芽啦！它需要更多单词水分。</source>
        <translation>小種子發芽啦！它需要更多單詞水分。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>小树苗正在茁壮成长，继续加油！</source>
        <translation>小樹苗正在茁壯成長，繼續加油！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>哇！成长树已经长出了繁茂的小叶子！</source>
        <translation>哇！成長樹已經長出了繁茂的小葉子！</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>你的英语成长树已经枝繁叶茂啦！</source>
        <translation>你的英語成長樹已經枝繁葉茂啦！</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>已掌握: %1 / %2</source>
        <translation>已掌握: %1 / %2</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>单词学习</source>
        <translation>單詞學習</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+33"/>
        <source>%1 个词</source>
        <translation>%1 個詞</translation>
    </message>
    <message>
        <location line="-31"/>
        <source>短语学习</source>
        <translation>短語學習</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 个搭配</source>
        <translation>%1 個搭配</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>句子学习</source>
        <translation>句子學習</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 个句子</source>
        <translation>%1 個句子</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 个未解决</source>
        <translation>%1 個未解決</translation>
    </message>
</context>
<context>
    <name>PackManager</name>
    <message>
        <location filename="../src/state/pack_manager.cpp" line="+91"/>
        <source>学习记录文件无法打开，可能已损坏或没有读取权限。文件未作任何改动。</source>
        <translation>學習記錄文件無法打開，可能已損壞或沒有讀取權限。文件未作任何改動。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件位置：%1</source>
        <translation>文件位置：%1</translation>
    </message>
</context>
<context>
    <name>PackSelectionView</name>
    <message>
        <location filename="../src/views/PackSelectionView.qml" line="+39"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>选择学习包</source>
        <translation>選擇學習包</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>开始你的英语之旅</source>
        <translation>開始你的英語之旅</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>单词打底，短语会用，句子能写。请选择您想学习的书籍。</source>
        <translation>單詞打底，短語會用，句子能寫。請選擇您想學習的書籍。</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>当前选择</source>
        <translation>當前選擇</translation>
    </message>
</context>
<context>
    <name>PackSelectionViewModel</name>
    <message>
        <location filename="../src/views/pack_selection_view.cpp" line="+15"/>
        <source>单词</source>
        <translation>單詞</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>短语</source>
        <translation>短語</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>句子</source>
        <translation>句子</translation>
    </message>
</context>
<context>
    <name>ParentReportViewModel</name>
    <message>
        <location filename="../src/views/parent_report_view.cpp" line="+39"/>
        <source>动作/操作 (Operations)</source>
        <translation>動作/操作 (Operations)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通用事物 (General Things)</source>
        <translation>通用事物 (General Things)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>图示事物 (Picturable)</source>
        <translation>圖示事物 (Picturable)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>性质/描述 (Qualities)</source>
        <translation>性質/描述 (Qualities)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反义对 (Opposites)</source>
        <translation>反義對 (Opposites)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>暂无薄弱项</source>
        <translation>暫無薄弱項</translation>
    </message>
    <message>
        <location line="+103"/>
        <source>%1 至 %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>学习天数</source>
        <translation>學習天數</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>天</source>
        <translation>天</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>新学词数</source>
        <translation>新學詞數</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>个</source>
        <translation>個</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>平均正确率</source>
        <translation>平均正確率</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>澜朵英语周报</source>
        <translation>瀾朵英語週報</translation>
    </message>
    <message>
        <location line="+116"/>
        <source>AI 家长报告</source>
        <translation>AI 家長報告</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>学习者：%1</source>
        <translation>學習者：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>学习包：%1</source>
        <translation>學習包：%1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>统计时段：%1</source>
        <translation>統計時段：%1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>薄弱分类：%1</source>
        <translation>薄弱分類：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>易错单词：%1</source>
        <translation>易錯單詞：%1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AI 专家分析与下周建议</source>
        <translation>AI 專家分析與下周建議</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>保存失败：没有选择文件</source>
        <translation>儲存失敗：沒有選擇檔案</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>已保存到 %1</source>
        <translation>已儲存到 %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>保存失败：无法写入 %1</source>
        <translation>儲存失敗：無法寫入 %1</translation>
    </message>
</context>
<context>
    <name>PlaceholderView</name>
    <message>
        <location filename="../src/views/PlaceholderView.qml" line="+38"/>
        <source>该功能即将上线，敬请期待</source>
        <translation>該功能即將上線，敬請期待</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>页面不存在</source>
        <translation>頁面不存在</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>返回</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>ReviewView</name>
    <message>
        <location filename="../src/views/ReviewView.qml" line="+137"/>
        <source>强化练习 &amp; 错题</source>
        <translation>強化練習 &amp; 錯題</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>做练习</source>
        <translation>做練習</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>错题本</source>
        <translation>錯題本</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>开始练习</source>
        <translation>開始練習</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>暂无错词，继续保持哦！</source>
        <translation>暫無錯詞，繼續保持哦！</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>重新挑战</source>
        <translation>重新挑戰</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>点击播放声音</source>
        <translation>點擊播放聲音</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>输入拼写</source>
        <translation>輸入拼寫</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>你做对了！</source>
        <translation>你做對了！</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>做错了，正确答案是：</source>
        <translation>做錯了，正確答案是：</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>检查答案</source>
        <translation>檢查答案</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>下一题</source>
        <translation>下一題</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>再看看这些词：</source>
        <translation>再看看這些詞：</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>完成</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>ReviewViewModel</name>
    <message>
        <location filename="../src/views/review_view.cpp" line="+21"/>
        <source>读取单词失败，请稍后再试</source>
        <translation>讀取單詞失敗，請稍後再試</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>单词卡片</source>
        <translation>單詞卡片</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>视觉识词</source>
        <translation>視覺識詞</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>听音识词</source>
        <translation>聽音識詞</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>词义选择</source>
        <translation>詞義選擇</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>拼写冲关</source>
        <translation>拼寫衝關</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+97"/>
        <source>AI 魔法小测</source>
        <translation>AI 魔法小測</translation>
    </message>
    <message>
        <location line="-87"/>
        <source>强化训练: %1</source>
        <translation>強化訓練: %1</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>学习魔法卡片</source>
        <translation>學習魔法卡片</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>掌握科学的英语背词与复习方法，激发学习潜能！</source>
        <translation>掌握科學的英語背詞與複習方法，激發學習潛能！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>让 AI 老师为你定制生成词汇、拼写或翻译测试题，答错会自动加入错题本！</source>
        <translation>讓 AI 老師為你定制生成詞彙、拼寫或翻譯測試題，答錯會自動加入錯題本！</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>AI口语陪练</source>
        <translation>AI口語陪練</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>和AI老师进行日常对话，练习你的英语口语表达能力！</source>
        <translation>和AI老師進行日常對話，練習你的英語口語表達能力！</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>听标准英式/美式发音，选择正确的英文单词。建立声音与拼写连接。</source>
        <translation>聽標準英式/美式發音，選擇正確的英文單詞。建立聲音與拼寫連接。</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>根据中文释义，快速选出对应的英文单词。巩固词义映射。</source>
        <translation>根據中文釋義，快速選出對應的英文單詞。鞏固詞義映射。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>根据提示或释义手写输入单词，检查回忆精确度，攻克拼写难关。</source>
        <translation>根據提示或釋義手寫輸入單詞，檢查回憶精確度，攻克拼寫難關。</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>次错误: %1  |  模式: %2</source>
        <translation>次錯誤: %1  |  模式: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 个错词需要消灭</source>
        <translation>%1 個錯詞需要消滅</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>全部答对，太棒了！🎉</source>
        <translation>全部答對，太棒了！🎉</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>本轮练习完成！</source>
        <translation>本輪練習完成！</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>答对 %1 题，答错 %2 题</source>
        <translation>答對 %1 題，答錯 %2 題</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>词库暂无单词进行此练习，先去多背几个词吧！</source>
        <translation>詞庫暫無單詞進行此練習，先去多背幾個詞吧！</translation>
    </message>
    <message>
        <location line="+172"/>
        <source>🎉 恭喜完成这轮强化练习！</source>
        <translation>🎉 恭喜完成這輪強化練習！</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>暂时无法播放发音，请检查电脑的声音设置</source>
        <translation>暫時無法播放發音，請檢查電腦的聲音設置</translation>
    </message>
    <message>
        <location filename="../src/views/review_view.h" line="+147"/>
        <source>提示: %1</source>
        <translation>提示: %1</translation>
    </message>
</context>
<context>
    <name>SettingsManager</name>
    <message>
        <location filename="../src/state/settings_manager.cpp" line="+166"/>
        <source>系统钥匙串不可用，API Key 未能安全保存，关闭应用后将被遗忘。</source>
        <translation>系統鑰匙串不可用，API Key 未能安全保存，關閉應用後將被遺忘。</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>系统钥匙串不可用，API Key 仍以明文保存在旧版本的设置文件中。</source>
        <translation>系統鑰匙串不可用，API Key 仍以明文保存在舊版本的設置文件中。</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>本机没有后台定时服务，提醒只会在澜朵英语打开时出现</source>
        <translation>本機沒有背景排程服務，提醒只會在瀾朵英語開啟時出現</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <location filename="../src/views/SettingsView.qml" line="+43"/>
        <source>选择头像图片</source>
        <translation>選擇頭像圖片</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>图片 (*.png *.jpg *.jpeg *.webp *.gif)</source>
        <translation>圖片 (*.png *.jpg *.jpeg *.webp *.gif)</translation>
    </message>
    <message>
        <location line="+203"/>
        <source>设置</source>
        <translation>設置</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>账号与同步</source>
        <translation>帳號與同步</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>登录/注册账号</source>
        <translation>登入/註冊帳號</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>备份您的学习进度到云端</source>
        <translation>備份您的學習進度到雲端</translation>
    </message>
    <message>
        <location line="+95"/>
        <source>更换头像</source>
        <translation>更換頭像</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>已登录账号</source>
        <translation>已登入帳號</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>没有找到系统钥匙串，登录只在本次运行有效，下次启动需要重新登录</source>
        <translation>沒有找到系統鑰匙圈，登入只在本次執行有效，下次啟動需要重新登入</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>立即同步</source>
        <translation>立即同步</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>退出登录</source>
        <translation>退出登入</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>基础设置</source>
        <translation>基礎設置</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>当前学习书籍</source>
        <translation>當前學習書籍</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>未选择</source>
        <translation>未選擇</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>称谓/姓名</source>
        <translation>稱謂/姓名</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+6"/>
        <source>学习偏好</source>
        <translation>學習偏好</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+6"/>
        <source>语言与简繁体</source>
        <translation>語言與簡繁體</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+6"/>
        <source>发音口音</source>
        <translation>發音口音</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+4"/>
        <source>界面主题</source>
        <translation>界面主題</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+4"/>
        <source>自动发音</source>
        <translation>自動發音</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>卡片翻转后自动播放发音</source>
        <translation>卡片翻轉後自動播放發音</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>学习计划设置</source>
        <translation>學習計劃設置</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+5"/>
        <source>每日新词数</source>
        <translation>每日新詞數</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+358"/>
        <source>自定义每日新词数</source>
        <translation>自定義每日新詞數</translation>
    </message>
    <message>
        <location line="-352"/>
        <location line="+5"/>
        <source>每日复习数</source>
        <translation>每日複習數</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+333"/>
        <source>自定义每日复习数</source>
        <translation>自定義每日複習數</translation>
    </message>
    <message>
        <location line="-326"/>
        <source>提醒设置</source>
        <translation>提醒設置</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>每日学习提醒</source>
        <translation>每日學習提醒</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>开启每日背单词提醒，保持习惯</source>
        <translation>開啟每日背單詞提醒，保持習慣</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+430"/>
        <source>提醒时间</source>
        <translation>提醒時間</translation>
    </message>
    <message>
        <location line="-416"/>
        <source>AI 助手设置</source>
        <translation>AI 助手設置</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>开启 AI 助记与讲解</source>
        <translation>開啟 AI 助記與講解</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>使用大语言模型智能解释单词和造句</source>
        <translation>使用大語言模型智能解釋單詞和造句</translation>
    </message>
    <message>
        <location line="+13"/>
        <location line="+5"/>
        <source>大模型提供商</source>
        <translation>大模型提供商</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>API Key / 密钥</source>
        <translation>API Key / 密鑰</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>输入 API Key</source>
        <translation>輸入 API Key</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>接口地址 (Base URL)</source>
        <translation>接口地址 (Base URL)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>输入 API 接口基础地址</source>
        <translation>輸入 API 接口基礎地址</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>模型名称 (Model)</source>
        <translation>模型名稱 (Model)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>输入大模型名称，例如 deepseek-chat</source>
        <translation>輸入大模型名稱，例如 deepseek-chat</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>保存配置</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>版本与更新</source>
        <translation>版本與更新</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>当前版本</source>
        <translation>當前版本</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>检查更新</source>
        <translation>檢查更新</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>青禾学苑</source>
        <translation>青禾學苑</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>版本 v%1</source>
        <translation>版本 v%1</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>请输入正整数数值</source>
        <translation>請輸入正整數數值</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+67"/>
        <location line="+59"/>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <location line="-120"/>
        <location line="+125"/>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>修改称谓</source>
        <translation>修改稱謂</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>输入称谓，例如：澜朵</source>
        <translation>輸入稱謂，例如：瀾朵</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>小时</source>
        <translation>小時</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>分钟</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>更新内容：</source>
        <translation>更新內容：</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>下载地址：%1</source>
        <translation>下載地址：%1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>暂不更新</source>
        <translation>暫不更新</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>立即去下载</source>
        <translation>立即去下載</translation>
    </message>
</context>
<context>
    <name>SettingsViewModel</name>
    <message>
        <location filename="../src/views/settings_view.cpp" line="+32"/>
        <source>视觉型 (偏重卡片与图形)</source>
        <translation>視覺型 (偏重卡片與圖形)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>听觉型 (偏重语音与听写)</source>
        <translation>聽覺型 (偏重語音與聽寫)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>拼写型 (偏重拼写与输入)</source>
        <translation>拼寫型 (偏重拼寫與輸入)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>输出型 (偏重造句与口语)</source>
        <translation>輸出型 (偏重造句與口語)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>简体中文</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>美式发音 (US)</source>
        <translation>美式發音 (US)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>英式发音 (UK)</source>
        <translation>英式發音 (UK)</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>检查更新失败，请检查网络或服务器配置</source>
        <translation>檢查更新失敗，請檢查網絡或服務器配置</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>深色模式</source>
        <translation>深色模式</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>浅色模式</source>
        <translation>淺色模式</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>请输入 %1 到 %2 之间的整数</source>
        <translation>請輸入 %1 到 %2 之間的整數</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>最多 %1 个字</source>
        <translation>最多 %1 個字</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>已保存 •••• %1</source>
        <translation>已保存 •••• %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>已保存 ••••</source>
        <translation>已保存 ••••</translation>
    </message>
    <message>
        <location line="+177"/>
        <source>接口地址无效，请填写以 http:// 或 https:// 开头的地址</source>
        <translation>接口地址無效，請填寫以 http:// 或 https:// 開頭的地址</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>AI 配置保存成功！</source>
        <translation>AI 配置保存成功！</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>此版本没有在线更新服务</source>
        <translation>此版本沒有在線更新服務</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>未在服务器找到更新文件 (Status: %1)</source>
        <translation>未在服務器找到更新文件 (Status: %1)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>已是最新版本！</source>
        <translation>已是最新版本！</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>发现新版本 %1! 🚀</source>
        <translation>發現新版本 %1! 🚀</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>优化系统性能，提升稳定性。</source>
        <translation>優化系統性能，提升穩定性。</translation>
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
<context>
    <name>StatsView</name>
    <message>
        <location filename="../src/views/StatsView.qml" line="+80"/>
        <source>成长报告</source>
        <translation>成長報告</translation>
    </message>
    <message>
        <location line="+38"/>
        <location line="+17"/>
        <source>生成 AI 家长周报</source>
        <translation>生成 AI 家長周報</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>让 AI 专家为你深度分析孩子本周的学习轨迹与下周辅导建议吧！</source>
        <translation>讓 AI 專家為你深度分析孩子本周的學習軌跡與下周輔導建議吧！</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>词汇积累统计</source>
        <translation>詞彙積累統計</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>多维度能力模型</source>
        <translation>多維度能力模型</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>我的勋章</source>
        <translation>我的勳章</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>完成背词任务或连续坚持，解锁精美勋章！</source>
        <translation>完成背詞任務或連續堅持，解鎖精美勳章！</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>暂无单元进度</source>
        <translation>暫無單元進度</translation>
    </message>
</context>
<context>
    <name>StatsViewModel</name>
    <message>
        <location filename="../src/views/stats_view.cpp" line="+20"/>
        <source>动作/操作</source>
        <translation>動作/操作</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>通用事物</source>
        <translation>通用事物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>图示事物</source>
        <translation>圖示事物</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>性质/描述</source>
        <translation>性質/描述</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>反义对</source>
        <translation>反義對</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>星星总数: ⭐ %1</source>
        <translation>星星總數: ⭐ %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>分类掌握进度</source>
        <translation>分類掌握進度</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>单元掌握进度</source>
        <translation>單元掌握進度</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>视觉识词</source>
        <translation>視覺識詞</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>听力识别</source>
        <translation>聽力識別</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>词义映射</source>
        <translation>詞義映射</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>拼写能力</source>
        <translation>拼寫能力</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>已掌握</source>
        <translation>已掌握</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>待复习</source>
        <translation>待複習</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>未开始</source>
        <translation>未開始</translation>
    </message>
</context>
<context>
    <name>StudyCardView</name>
    <message>
        <location filename="../src/views/StudyCardView.qml" line="+166"/>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>今日学习任务</source>
        <translation>今日學習任務</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>翻转卡片</source>
        <translation>翻轉卡片</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+86"/>
        <source>点击卡片查看释义</source>
        <translation>點擊卡片查看釋義</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>收藏</source>
        <translation>收藏</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>中文释义</source>
        <translation>中文釋義</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>讲给我听</source>
        <translation>講給我聽</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>趣味造句</source>
        <translation>趣味造句</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>语境链学习</source>
        <translation>語境鏈學習</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>核心意象</source>
        <translation>核心意象</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>英文例句</source>
        <translation>英文例句</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>近义词</source>
        <translation>近義詞</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>不认识</source>
        <translation>不認識</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>模糊</source>
        <translation>模糊</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>认识</source>
        <translation>認識</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>恭喜完成今日学习！</source>
        <translation>恭喜完成今日學習！</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>今日奖励已解锁: 🌟 每日打卡星 +1</source>
        <translation>今日獎勵已解鎖: 🌟 每日打卡星 +1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>%1 天</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>连续学习</source>
        <translation>連續學習</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>答对</source>
        <translation>答對</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>答错</source>
        <translation>答錯</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>返回首页</source>
        <translation>返回首頁</translation>
    </message>
</context>
<context>
    <name>StudyCardViewModel</name>
    <message>
        <location filename="../src/views/study_card_view.cpp" line="+36"/>
        <source>动作/操作 (Operations)</source>
        <translation>動作/操作 (Operations)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>通用事物 (General Things)</source>
        <translation>通用事物 (General Things)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>图示事物 (Picturable)</source>
        <translation>圖示事物 (Picturable)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>性质/描述 (Qualities)</source>
        <translation>性質/描述 (Qualities)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>反义对 (Opposites)</source>
        <translation>反義對 (Opposites)</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>【用法说明】</source>
        <translation>【用法說明】</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>【语法要点】</source>
        <translation>【語法要點】</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>【关联单词】</source>
        <translation>【關聯單詞】</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>【重点单词】</source>
        <translation>【重點單詞】</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>【重点短语】</source>
        <translation>【重點短語】</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>【句子类型】</source>
        <translation>【句子類型】</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>陈述句</source>
        <translation>陳述句</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>疑问句</source>
        <translation>疑問句</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>祈使句</source>
        <translation>祈使句</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>感叹句</source>
        <translation>感嘆句</translation>
    </message>
    <message>
        <location line="+136"/>
        <source>英文释义</source>
        <translation>英文釋義</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>学习要点</source>
        <translation>學習要點</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>读取单词失败，请稍后再试</source>
        <translation>讀取單詞失敗，請稍後再試</translation>
    </message>
    <message>
        <location line="+250"/>
        <source>暂时无法播放发音，请检查电脑的声音设置</source>
        <translation>暫時無法播放發音，請檢查電腦的聲音設置</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>请先在设置页中开启 AI 助手并配置 API Key</source>
        <translation>請先在設置頁中開啟 AI 助手並配置 API Key</translation>
    </message>
</context>
<context>
    <name>SyncService</name>
    <message>
        <location filename="../src/core/sync_service/cloud_sync.cpp" line="+156"/>
        <location line="+4"/>
        <location line="+78"/>
        <location filename="../src/core/sync_service/pocketbase_client.cpp" line="+169"/>
        <location filename="../src/core/sync_service/sync_service.cpp" line="+35"/>
        <location line="+191"/>
        <source>服务器的回答无法识别，请确认地址指向同步服务器</source>
        <translation>伺服器的回答無法識別，請確認地址指向同步伺服器</translation>
    </message>
    <message>
        <location filename="../src/core/sync_service/sync_service.cpp" line="-179"/>
        <location line="+82"/>
        <source>登录已过期，请重新登录</source>
        <translation>登入已過期，請重新登入</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>邮箱或密码不正确。%1</source>
        <translation>信箱或密碼不正確。%1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>该邮箱已注册，请直接登录。%1</source>
        <translation>該信箱已註冊，請直接登入。%1</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>头像图片需小于 5 MB</source>
        <translation>頭像圖片需小於 5 MB</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>正在同步，请等这次同步完成</source>
        <translation>正在同步，請等這次同步完成</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>正在同步...</source>
        <translation>正在同步...</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>学习进度</source>
        <translation>學習進度</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>错题</source>
        <translation>錯題</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>学习记录</source>
        <translation>學習記錄</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>正在同步%1：%2 / %3</source>
        <translation>正在同步%1：%2 / %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>正在比对%1...</source>
        <translation>正在比對%1...</translation>
    </message>
    <message>
        <location filename="../src/core/sync_service/pocketbase_client.cpp" line="-149"/>
        <source>已被使用</source>
        <translation>已被使用</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>不能为空</source>
        <translation>不能為空</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>不是有效的邮箱地址</source>
        <translation>不是有效的信箱地址</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>长度不符合要求</source>
        <translation>長度不符合要求</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>两次输入不一致</source>
        <translation>兩次輸入不一致</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件类型不受支持</source>
        <translation>檔案類型不受支持</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件太大</source>
        <translation>檔案太大</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>没有说明原因</source>
        <translation>沒有說明原因</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>服务器拒绝了请求（%1）：%2</source>
        <translation>伺服器拒絕了請求（%1）：%2</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>服务器的回答过长，已停止读取</source>
        <translation>伺服器的回答過長，已停止讀取</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>连接服务器超时，请稍后再试</source>
        <translation>連接伺服器超時，請稍後再試</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>无法连接服务器 %1，请检查服务器地址和网络</source>
        <translation>無法連接伺服器 %1，請檢查伺服器地址和網路</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/main.cpp" line="+38"/>
        <source>澜朵英语已经在运行。</source>
        <translation>瀾朵英語已經在運行。</translation>
    </message>
</context>
</TS>
