#pragma once

// The windows the loading screens' panels look up by a fixed name, the rows of their lists
// written out: what the tests check the panels' layouts hold.

#include <string>
#include <vector>

namespace panelwidgets {

// clang-format off
inline std::vector<std::string> LoadingNormalPanel() {
    return {"gui_load_nm", "gui_loading_Normal_list", "gui_loading_Normal_load_text", "gui_loading_loading",
            "gui_loading_waiting", "gui_loading_Normal_list_name0", "gui_loading_Normal_list_mod0",
            "gui_loading_Normal_list_name1", "gui_loading_Normal_list_mod1",
            "gui_loading_Normal_list_name2", "gui_loading_Normal_list_mod2",
            "gui_loading_Normal_list_name3", "gui_loading_Normal_list_mod3",
            "gui_loading_Normal_list_name4", "gui_loading_Normal_list_mod4",
            "gui_loading_Normal_list_name5", "gui_loading_Normal_list_mod5"};
}
inline std::vector<std::string> ResultPanel() {
    return {"gui_result", "gui_result_best", "gui_result_sp", "gui_result_status", "gui_result_status_icon",
            "gui_result_rank_grade", "gui_result_rank_exp_rate", "gui_result_rank_emblem0",
            "gui_result_rank_emblem1", "gui_result_rank_exp_mid", "gui_result_rank_exp_down1",
            "gui_result_rank_normal", "gui_result_rank_event", "gui_result_levelup_emblem",
            "gui_result_levelup_name", "gui_result_result_blue_winlost", "gui_result_result_red_winlost",
            "gui_result_result", "gui_result_rank", "gui_result_best_a", "gui_result_best_h",
            "gui_result_best_d", "gui_result_best_p", "gui_result_level", "gui_result_num_1",
            "gui_result_status_1", "gui_result_num_2", "gui_result_status_2", "gui_result_num_3",
            "gui_result_status_3", "gui_result_num_4", "gui_result_status_4", "gui_result_num_5",
            "gui_result_status_5", "gui_result_sp1", "gui_result_sp1_name", "gui_result_sp1_num_1",
            "gui_result_sp1_num_2", "gui_result_sp1_num_3", "gui_result_sp1_num_4", "gui_result_sp1_num_5",
            "gui_result_sp2", "gui_result_sp2_name", "gui_result_sp2_num_1", "gui_result_sp2_num_2",
            "gui_result_sp2_num_3", "gui_result_sp2_num_4", "gui_result_sp2_num_5",
            "gui_result_result_blue_goal", "gui_result_result_blue_assist", "gui_result_result_blue_pass",
            "gui_result_result_blue_steal", "gui_result_result_blue_push", "gui_result_result_blue_sa",
            "gui_result_result_blue_item", "gui_result_result_blue_num1", "gui_result_result_blue_num2",
            "gui_result_result_red_goal", "gui_result_result_red_assist", "gui_result_result_red_pass",
            "gui_result_result_red_steal", "gui_result_result_red_push", "gui_result_result_red_sa",
            "gui_result_result_red_item", "gui_result_result_red_num1", "gui_result_result_red_num2",
            "gui_result_rank_goal", "gui_result_rank_assist", "gui_result_rank_pass",
            "gui_result_rank_steal", "gui_result_rank_push", "gui_result_rank_sa", "gui_result_rank_item",
            "gui_result_rank_num1", "gui_result_rank_num2", "gui_result_rank_num3",
            "gui_result_levelup_num0", "gui_result_levelup_num1", "gui_result_levelup_num2",
            "gui_result_best_a_1st", "gui_result_best_a_2nd", "gui_result_best_a_pai0",
            "gui_result_best_a_pai1", "gui_result_best_h_1st", "gui_result_best_h_2nd",
            "gui_result_best_h_pai0", "gui_result_best_h_pai1", "gui_result_best_d_1st",
            "gui_result_best_d_2nd", "gui_result_best_d_pai0", "gui_result_best_d_pai1",
            "gui_result_best_p_1st", "gui_result_best_p_2nd", "gui_result_best_p_pai0",
            "gui_result_best_p_pai1", "gui_result_status_small_root0", "gui_result_status_small_root1",
            "gui_result_status_small_root2", "gui_result_status_small_root3", "gui_result_status_small0_1",
            "gui_result_status_small0_2", "gui_result_status_small0_3", "gui_result_status_small0_4",
            "gui_result_status_small1_1", "gui_result_status_small1_2", "gui_result_status_small1_3",
            "gui_result_status_small1_4", "gui_result_status_small2_1", "gui_result_status_small2_2",
            "gui_result_status_small2_3", "gui_result_status_small2_4", "gui_result_status_small3_1",
            "gui_result_status_small3_2", "gui_result_status_small3_3", "gui_result_status_small3_4",
            "gui_result_status_small4_1", "gui_result_status_small4_2", "gui_result_status_small4_3",
            "gui_result_status_small4_4", "gui_result_status_small5_1", "gui_result_status_small5_2",
            "gui_result_status_small5_3", "gui_result_status_small5_4", "gui_result_status_small6_1",
            "gui_result_status_small6_2", "gui_result_status_small6_3", "gui_result_status_small6_4",
            "gui_result_status_small7_1", "gui_result_status_small7_2", "gui_result_status_small7_3",
            "gui_result_status_small7_4"};
}
// clang-format on

}  // namespace panelwidgets
