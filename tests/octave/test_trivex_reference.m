% An Octave model of trivex's list assembly and basis changes, written step by step from the
% commands' documented rules, compared with the MEX files on random and adversarial inputs: the
% results, the caller's lists as they come back, and the arguments of refused calls (and the
% variables sharing their data), which must come back as they were.

%!function y = own_copy (x)
%!  % A copy with storage of its own (a plain assignment shares the data, and so would see the
%!  % writes of a MEX file).
%!  y = x;
%!  if isnumeric (x) && ! isempty (x), y(1) = y(1) + 0; end
%!endfunction

%!function [Kie, nw] = model_insert (ke, ind, Kie, nw, N)
%!  % Entries taken column by column, top to bottom, when both DOFs are kept and the value is not 0.
%!  ke = full (ke); ind = double (ind); nw = double (nw);
%!  for c = 1:rows (ke)
%!    for r = 1:rows (ke)
%!      if ind(r) >= 0 && ind(c) >= 0 && ke(r, c) != 0
%!        nw += 1;
%!        Kie(nw, :) = [(ind(r) + 1) + ind(c) * N, ke(r, c)];
%!      end
%!    end
%!  end
%!endfunction

%!function [K, ki, ke, loose] = model_assemble (ki, ke, nw, a3, table, symmetric)
%!  % The list of nw pairs through the range table (when given), the sort, the merge (equal
%!  % indices summed, exact zeros dropped) and the compression; ki and ke as they come back.
%!  % loose: the positions whose value depends on the order among equal indices (those past
%!  % the merged entries whose index also lies before them).
%!  loose = false (size (ki));
%!  N = fix (a3(1) + 0.1);
%!  K = sparse (N, N);
%!  if nw == 0, return; end
%!  if ! isempty (table) || iscell (table)
%!    if iscell (table), table = zeros (0, 3); end
%!    [~, order] = sort (table(:, 1));
%!    w = 0;
%!    for row = table(order, :)'
%!      if ! (row(1) <= row(2)), continue; end
%!      s = floor (row(1) - 0.99); e = floor (row(2) - 0.99);
%!      if row(3) == 1
%!        if w > e, continue; end
%!        if w == s, w = max (w, e + 1); continue; end
%!        ki(w+1:w+e-s+1) = ki(s+1:e+1); ke(w+1:w+e-s+1) = ke(s+1:e+1); w += e - s + 1;
%!      elseif row(3) != 0
%!        ki(w+1:w+e-s+1) = ki(s+1:e+1); ke(w+1:w+e-s+1) = ke(s+1:e+1) * row(3); w += e - s + 1;
%!      end
%!    end
%!    if w <= nw, nw = w; end
%!    if nw == 0, return; end
%!  end
%!  [ki(1:nw), order] = sort (ki(1:nw)); v = ke(1:nw); ke(1:nw) = v(order);
%!  sorted = ki(1:nw);
%!  kept = 0; rows = []; cols = []; vals = [];
%!  k = 1;
%!  while k <= nw
%!    q = ki(k) - 1; sum = ke(k);
%!    while k < nw && ki(k + 1) - 1 == q
%!      k += 1; sum += ke(k);
%!    end
%!    if sum != 0
%!      kept += 1;
%!      c = floor (q / N); r = q - c * N;
%!      ki(kept) = r + 0.1; ke(kept) = sum;
%!      rows(end+1) = r + 1; cols(end+1) = c + 1; vals(end+1) = sum;
%!    end
%!    k += 1;
%!  end
%!  [~, first] = unique (sorted, 'first');
%!  starts = sorted; starts(first) = first; 
%!  for p = 2:nw, if sorted(p) == sorted(p-1), starts(p) = starts(p-1); end, end
%!  loose(kept+1:nw) = starts(kept+1:nw) <= kept;
%!  K = sparse (rows, cols, vals, N, N);
%!  if symmetric, K = K + K.' - diag (diag (K)); end
%!  ki(1) = -1;
%!endfunction

%!function same_list (ki, ke, ki_model, ke_model, loose)
%!  % Equal lists, with the values of equal indices in any order among themselves (values at
%!  % loose positions not compared).
%!  assert (ki, ki_model);
%!  ke(loose) = 0; ke_model(loose) = 0;
%!  for g = unique (ki)(:)'
%!    assert (sort (ke(ki == g)), sort (ke_model(ki_model == g)));
%!  end
%!endfunction

%!function table = random_ranges (nw)
%!  % Non-overlapping ranges in random order with coefficients 1, 0 and 2, and rows not in use.
%!  cuts = sort (randperm (nw, min (nw, randi (6))));
%!  table = zeros (0, 3);
%!  first = 1;
%!  for c = cuts
%!    if rand < 0.7
%!      table(end+1, :) = [first, c, [1 1 0 2](randi(4))];
%!    end
%!    first = c + 1;
%!  end
%!  table(end+1, :) = [5 2 3];                 % start above end: not in use
%!  table(end+1, :) = [NaN 1 1];               % neither
%!  table = table(randperm (rows (table)), :);
%!endfunction

%!test
%! % Element matrices appended to a buffer, then assembled: the model, the MEX and sparse() agree.
%! rand ('seed', 21); randn ('seed', 21);
%! for trial = 1:6
%!   N = randi ([3 25]);
%!   Kie = zeros (2000, 2); NW = int32 (0);
%!   Kie_model = zeros (2000, 2); nw_model = 0;
%!   for e = 1:randi ([1 30])
%!     n = randi (5);
%!     ke = randi ([-2 2], n);
%!     if rand < 0.5, ke = sparse (ke); end
%!     ind = int32 (randi (N, 1, n) - 1); ind(rand (1, n) < 0.2) = -1;
%!     trivex ('insertinkie', ke, ind, Kie, NW, N);
%!     [Kie_model, nw_model] = model_insert (ke, ind, Kie_model, nw_model, N);
%!     assert (Kie, Kie_model); assert (NW, int32 (nw_model));
%!   end
%!   for symmetric = [false true]
%!     L = own_copy (Kie); count = NW; L_model = own_copy (Kie_model);
%!     if symmetric
%!       keep = L(1:double (count), 1) - 1; c = floor (keep / N); r = keep - c * N;
%!       L(1:double (count), 1) = 1 + min (r, c) + max (r, c) * N; L_model = own_copy (L);
%!       K = trivex ('mindsym', L, count, N);
%!     else
%!       K = trivex ('mind', L, count, N);
%!     end
%!     [K_model, ki, ke, loose] = model_assemble (L_model(:, 1), L_model(:, 2), double (count), N, [], symmetric);
%!     assert (isequal (K, K_model));
%!     same_list (L(:, 1), L(:, 2), ki, ke, loose);
%!   end
%! end

%!test
%! % Plain vectors, NW in a3's second value, and range tables in every order.
%! rand ('seed', 22);
%! for trial = 1:40
%!   N = randi ([1 12]); n = randi (60);
%!   r = randi (N, n, 1); c = randi (N, n, 1);
%!   symmetric = rand < 0.4;
%!   if symmetric, lo = min (r, c); c = max (r, c); r = lo; end
%!   ki = r + (c - 1) * N; ke = randi ([-2 2], n, 1) + 0;
%!   a3 = N; nw = n;
%!   if rand < 0.3, nw = randi ([0 n]); a3 = [N nw]; end
%!   table = [];
%!   if rand < 0.5 && nw > 0, table = random_ranges (nw); end
%!   [K_model, ki_model, ke_model, loose] = model_assemble (ki, ke, nw, a3, table, symmetric);
%!   command = {'mind', 'mindsym'}{symmetric + 1};
%!   if isempty (table)
%!     K = trivex (command, ki, ke, a3);
%!   else
%!     K = trivex (command, ki, ke, a3, table);
%!   end
%!   assert (isequal (K, K_model), sprintf ('trial %d', trial));
%!   same_list (ki, ke, ki_model, ke_model, loose);
%! end

%!test
%! % Large orders and indices near N^2, real values with cancellations: against sparse().
%! rand ('seed', 23); randn ('seed', 23);
%! N = 1e6; n = 5000;
%! r = [randi(N, n, 1); N; 1]; c = [randi(N, n, 1); N; N];
%! v = randn (n + 2, 1);
%! r = [r; r(1:100)]; c = [c; c(1:100)]; v = [v; -v(1:100)];   % exact cancellations
%! K = trivex ('mind', r + (c - 1) * N, v + 0, N);
%! S = sparse (r, c, v, N, N);
%! assert (size (K), [N N]);
%! [i, j, k] = find (K); [i_s, j_s, s] = find (S);
%! assert ([i j], [i_s j_s]);
%! assert (k, s, 1e-12);

%!function check_refused (call, args, inplace, row)
%!  % Every in-place argument, and a variable sharing its data, come back as they were.
%!  aliases = args(inplace);
%!  snapshots = cellfun (@own_copy, aliases, 'UniformOutput', false);
%!  failed = false;
%!  try
%!    if strcmp (call{2}, 'insertinkie') || strcmp (call{2}, 'setinput')
%!      feval (call{1}, call{2}, args{:});
%!    else
%!      out = feval (call{1}, call{2}, args{:});
%!    end
%!  catch
%!    failed = true;
%!  end
%!  assert (failed, sprintf ('row %d: %s was not refused', row, call{2}));
%!  for k = 1:numel (snapshots)
%!    assert (isequaln (args{inplace(k)}, snapshots{k}), sprintf ('row %d: %s changed argument %d', row, call{2}, inplace(k)));
%!    assert (isequaln (aliases{k}, snapshots{k}));
%!  end
%!endfunction

%!test
%! % Refused calls: one row each, the arguments that are written in place listed.
%! ki = [4 1 3 2]'; ke = [1 2 3 4]';
%! Kie = [4 1; 1 2; 3 3; 0 0]; NW = int32 (3);
%! Low = [4 1; 2 2; 3 3];   % (2, 1) lies below the diagonal
%! A = sparse ([1 2 0; 3 4 0; 0 0 5]);
%! F = reshape (1:9, 3, 3);
%! cases = {
%!   {'trivex', 'mind'},        {[ki; 10], [ke; 1], 3},                 [1 2]
%!   {'trivex', 'mind'},        {ki, ke, 2, [1 2 1; 2 4 2]},            [1 2]
%!   {'trivex', 'mind'},        {ki, ke, 2, [1 2 1; 4 5 1]},            [1 2]
%!   {'trivex', 'mind'},        {ki, ke, 2, [0 2 1]},                   [1 2]
%!   {'trivex', 'mind'},        {[ki; 2.5], [ke; 1], 2},                [1 2]
%!   {'trivex', 'mind'},        {[ki; NaN], [ke; 1], 2},                [1 2]
%!   {'trivex', 'mind'},        {ki, ke, [2 5]},                        [1 2]
%!   {'trivex', 'mind'},        {Kie, int32(5), 2},                    1
%!   {'trivex', 'mind'},        {[Kie; 7 1], int32(5), 2},             1
%!   {'trivex', 'mind'},        {Kie(:, 1), int32(3), 2},              1
%!   {'trivex', 'mindsym'},     {[1 2 4]', [1 1 1]', 2},                [1 2]
%!   {'trivex', 'mindsym'},     {Low, NW, 2},                           1
%!   {'trivex', 'insertinkie'}, {ones(2), int32([0 1]), Kie, NW, 2},   [3 4]
%!   {'trivex', 'insertinkie'}, {ones(2), int32([0 2]), Kie, int32(0), 2}, [3 4]
%!   {'trivex', 'insertinkie'}, {ones(2), int32([0 1]), Kie, int32(5), 2}, [3 4]
%!   {'trivex', 'insertinkie'}, {ones(2), int32([0 1]), Kie, 0, 2},    3
%!   {'trivex', 'insertinkie'}, {ones(2), [0 1], Kie, int32(0), 2},    [3 4]
%!   {'trivex', 'spind'},       {A, [3 2 4]},                           1
%!   {'trivex', 'spind'},       {A, [3 2 2]},                           1
%!   {'trivex', 'spind'},       {A, [3 0 1]},                           1
%!   {'trivex', 'spind'},       {A, int32([3 2 1])},                   1
%!   {'trivex', 'setinput'},    {F, [1 2], int32(1), int32([1 4])},   1
%!   {'trivex', 'setinput'},    {F, [1 2], int32(1), int32([0 1])},   1
%!   {'trivex', 'setinput'},    {F, [1 2; 3 4], int32(1), int32([1 2]), '+'}, 1
%!   {'trivex', 'setinput'},    {F, [], int32(1), int32(1), '*'},     1
%!   {'trivex', 'setinput'},    {F, [1 2], [1 2], int32(1)},           1
%!   {'trivex', 'setinput'},    {{1, 2}, 3, 2},                         1
%! };
%! for k = 1:rows (cases)
%!   check_refused (cases{k, 1}, cases{k, 2}, cases{k, 3}, k);
%! end

%!function R = model_change (X, K, d, type)
%!  % Right side into W (type 2: W = K), then the left side, each followed by the offset terms.
%!  [m, n] = size (K);
%!  if type == 2
%!    W = K;
%!  else
%!    W = zeros (m, n);
%!    for k = 0:floor (n / 3) - 1
%!      W(:, 3*k+(1:3)) = K(:, 3*k+(1:3)) * X;
%!      if ! isempty (d) && mod (k, 2) == 1
%!        p = (k - 1) / 2; x = d(1, p+1); y = d(2, p+1); z = d(3, p+1); c = 3*k - 3 + (1:6);
%!        W(:, c(4)) += -z * W(:, c(2)) + y * W(:, c(3));
%!        W(:, c(5)) += z * W(:, c(1)) - x * W(:, c(3));
%!        W(:, c(6)) += -y * W(:, c(1)) + x * W(:, c(2));
%!      end
%!    end
%!  end
%!  if type == 1, R = W; return; end
%!  R = zeros (m, n);
%!  for k = 0:floor (m / 3) - 1
%!    R(3*k+(1:3), :) = X.' * W(3*k+(1:3), :);
%!    if ! isempty (d) && mod (k, 2) == 1
%!      p = (k - 1) / 2; x = d(1, p+1); y = d(2, p+1); z = d(3, p+1); r = 3*k - 3 + (1:6);
%!      R(r(4), :) += -z * R(r(2), :) + y * R(r(3), :);
%!      R(r(5), :) += z * R(r(1), :) - x * R(r(3), :);
%!      R(r(6), :) += -y * R(r(1), :) + x * R(r(2), :);
%!    end
%!  end
%!endfunction

%!test
%! % Every type, with and without offsets, on shapes with partial triples; complex K by parts.
%! rand ('seed', 24);
%! state = warning ('off', 'all');
%! for trial = 1:30
%!   m = randi (14); n = randi (14); type = randi ([0 3]);
%!   X = rand (3) - 0.5; K = rand (m, n) - 0.5;
%!   d = [];
%!   if rand < 0.6, d = rand (3, 3) - 0.5; end
%!   expected = model_change (X, K, d, type);
%!   assert (velmat ('xkx_trans', X, K, d, type), expected, 1e-13);
%!   assert (trivex ('xkx', X, K, d, type), expected, 1e-13);
%!   Z = K + 1i * (rand (m, n) - 0.5);
%!   c = velmat ('xkx_trans', X, Z, d, type);
%!   assert (real (c), model_change (X, real (Z), d, type), 1e-13);
%!   assert (imag (c), model_change (X, imag (Z), d, type), 1e-13);
%! end
%! warning (state);

%!function b = model_two_vectors (x, y)
%!  x = x(:); y = y(:);
%!  s = x' * x;
%!  if s >= 1e-16, e1 = x / sqrt (s); else, e1 = [1; 0; 0]; s = 1; end
%!  e2 = y - (y' * e1) * e1;
%!  if e2' * e2 < s * 1e-16
%!    [~, axis] = min (abs (e1)); e2 = zeros (3, 1); e2(axis) = 1; e2 -= (e2' * e1) * e1;
%!  end
%!  e2 /= norm (e2);
%!  b = [e1 e2 cross(e1, e2)];
%!endfunction

%!function [b, L, c] = model_quadrilateral (P)
%!  P = reshape (P(1:12), 3, 4);
%!  c = 0.25 * sum (P, 2); Q = P - c;
%!  e1 = (Q(:, 3) - Q(:, 1)) / norm (Q(:, 3) - Q(:, 1));
%!  e2 = (Q(:, 4) - Q(:, 2)) / norm (Q(:, 4) - Q(:, 2));
%!  e1 = (e1 - e2) / norm (e1 - e2);
%!  e2 -= (e1' * e2) * e1; e2 /= norm (e2);
%!  b = [e1 e2 cross(e1, e2)];
%!  L = Q' * b; c = c';
%!endfunction

%!test
%! rand ('seed', 25);
%! cases = {[2 0 0], [1 1 0]; [2 0 0], [3 0 0]; [0 0 0], [0 1 1]; [0 0 0], [0 0 0];
%!          [1e-9 0 0], [0 1 0]; [0 3 -3], [0 1 -1]; [1 2 3], -[2 4 6]};
%! for k = 1:rows (cases)
%!   assert (trivex ('basis', cases{k, 1}', cases{k, 2}'), model_two_vectors (cases{k, :}), 1e-15);
%!   assert (trivex ('basis', cases{k, :}), model_two_vectors (cases{k, :}), 1e-15);
%! end
%! for trial = 1:50
%!   x = rand (3, 1) - 0.5; y = rand (3, 1) - 0.5;
%!   assert (trivex ('basis', x, y), model_two_vectors (x, y), 1e-14);
%!   P = rand (3, 4);
%!   [b, L, c] = trivex ('basis', P);
%!   [b_model, L_model, c_model] = model_quadrilateral (P);
%!   assert (b, b_model, 1e-13); assert (L, L_model, 1e-13); assert (c, c_model, 1e-15);
%!   Node = rand (3, 6); Elt = int32 ([1 2 3 4; 6 5 4 3]');
%!   B = trivex ('basiselt', Node, Elt);
%!   assert (B(:, 1), model_quadrilateral (Node(:, 1:4))(:), 1e-13);
%!   assert (B(:, 2), model_quadrilateral (Node(:, [6 5 4 3]))(:), 1e-13);
%! end
