// The page against the headless runner in chromium.
import { agreement_tests } from './agreement.mjs';

// Its pad is tapped, as on a tablet, in lesson.test.mjs.
agreement_tests('chromium', { pad_trial: false });
